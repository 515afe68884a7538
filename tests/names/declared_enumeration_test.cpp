// Enumerations declared in one line: the tables the compiler builds, the index that finds a name
// whatever the type's size, the instances made from a declaration and their default messages.
#include "orvane/names/declared_enumeration.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/orvane.hpp"
#include "names/literal_lists.hpp"
#include "orvane/names/images.hpp"
#include "orvane/names/values.hpp"
#include "orvane/textio/channel.hpp"
#include "orvane/textio/enumeration_io.hpp"
#include "support/occurrence.hpp"
#include "support/streams.hpp"

// Expanded before a declaration takes them, through ORVANE_TEST_DECLARE.
#define ORVANE_TEST_DECLARE(...) ORVANE_ENUMERATION(__VA_ARGS__)
// 256 identifiers: Prefix, then A00 .. A99, B00 .. B99, C00 .. C55.
#define ORVANE_TEST_256(P)                                                                                 \
  ORVANE_TEST_100(P##A), ORVANE_TEST_100(P##B), ORVANE_TEST_10(P##C0), ORVANE_TEST_10(P##C1),              \
      ORVANE_TEST_10(P##C2), ORVANE_TEST_10(P##C3), ORVANE_TEST_10(P##C4), P##C50, P##C51, P##C52, P##C53, \
      P##C54, P##C55

// Names as strings for the listed form: ten, a hundred of them, each Prefix, two digits and Tail.
#define ORVANE_TEST_NAMES_10(P, Tail)                                                                         \
  P "0" Tail, P "1" Tail, P "2" Tail, P "3" Tail, P "4" Tail, P "5" Tail, P "6" Tail, P "7" Tail, P "8" Tail, \
      P "9" Tail
#define ORVANE_TEST_NAMES_100(P, Tail)                                                                         \
  ORVANE_TEST_NAMES_10(P "0", Tail), ORVANE_TEST_NAMES_10(P "1", Tail), ORVANE_TEST_NAMES_10(P "2", Tail),     \
      ORVANE_TEST_NAMES_10(P "3", Tail), ORVANE_TEST_NAMES_10(P "4", Tail), ORVANE_TEST_NAMES_10(P "5", Tail), \
      ORVANE_TEST_NAMES_10(P "6", Tail), ORVANE_TEST_NAMES_10(P "7", Tail), ORVANE_TEST_NAMES_10(P "8", Tail), \
      ORVANE_TEST_NAMES_10(P "9", Tail)
#define ORVANE_TEST_X25 "XXXXXXXXXXXXXXXXXXXXXXXXX"
#define ORVANE_TEST_X125 ORVANE_TEST_X25 ORVANE_TEST_X25 ORVANE_TEST_X25 ORVANE_TEST_X25 ORVANE_TEST_X25

namespace declared {

ORVANE_ENUMERATION(Colour, Red, Green, Blue);
// A trailing underscore is read back, and a trailing comma is the enum's own.
ORVANE_ENUMERATION(Plums, Plum, Plum_, Greengage, );

// Character literals and an identifier, given apart from an enum of unscoped values.
enum Mark : unsigned char { Tick, Cross, Quote, Blank };
ORVANE_ENUMERATION_NAMES(Mark, Blank, "'+'", "'x'", "'''", "none");

// Latin-1 letters are letters, in either case, as reading takes them.
enum class Dish : unsigned char { Cafe, Creme };
ORVANE_ENUMERATION_NAMES(Dish, Dish::Creme, "caf\xe9", "Cr\xc8me");

ORVANE_TEST_DECLARE(Hundred, ORVANE_TEST_100(Lit));
ORVANE_TEST_DECLARE(Thousand, ORVANE_TEST_1000(Lt));
ORVANE_TEST_DECLARE(Two_Fifty_Six, ORVANE_TEST_256(L));
ORVANE_TEST_DECLARE(Two_Fifty_Seven, ORVANE_TEST_256(L), L257);

// A list kept in macros of its own, expanded before the declaration reads it.
#define ORVANE_TEST_WARM Red, Orange
#define ORVANE_TEST_SPECTRUM ORVANE_TEST_WARM, Green, Violet
ORVANE_ENUMERATION(Hue, ORVANE_TEST_SPECTRUM);

// A member of a class, named in its own namespace.
struct Basket {
  enum class Kind : unsigned char { Apple, Pear, Last_Value };
};
ORVANE_ENUMERATION_NAMES(Basket::Kind, Basket::Kind::Last_Value, "Apple", "Pear", "Last_Value");
// And one whose class stands in another namespace, named from the global one below.
struct Crate {
  enum class Kind : unsigned char { Plum, Greengage };
};

// The names' total length against the start entries: 254 characters end at 255, which 8 bits
// hold; 255 need 16 bits; 300 names of 253 characters need 32.
enum class Fits_8 : unsigned char { A, B };
ORVANE_ENUMERATION_NAMES(Fits_8, Fits_8::B, "A" ORVANE_TEST_X125 "X", "B" ORVANE_TEST_X125 "X");
enum class Needs_16 : unsigned char { A, B };
ORVANE_ENUMERATION_NAMES(Needs_16, Needs_16::B, "A" ORVANE_TEST_X125 "X", "B" ORVANE_TEST_X125 "XX");
enum class Needs_32 : std::uint16_t { First, Last = 299 };
ORVANE_ENUMERATION_NAMES(Needs_32, Needs_32::Last, ORVANE_TEST_NAMES_100("A", ORVANE_TEST_X125 ORVANE_TEST_X125),
                         ORVANE_TEST_NAMES_100("B", ORVANE_TEST_X125 ORVANE_TEST_X125),
                         ORVANE_TEST_NAMES_100("C", ORVANE_TEST_X125 ORVANE_TEST_X125));

}  // namespace declared

ORVANE_ENUMERATION_NAMES(declared::Crate::Kind, declared::Crate::Kind::Greengage, "plum", "greengage");

// Instances declared at the end of this file, under other file names.
extern orvane::Enumeration_IO<declared::Colour> Odd_Name_IO, Backslash_IO, No_Extension_IO, Long_Name_IO;

namespace orvane {
namespace {

using declared::Colour;
using declared::Mark;

template <class Enum>
using Tables = Enumeration_Tables<Enum>;

// The driver's tables, as its own listing gives them.
static_assert(Tables<Fruit>::Names == "APPLEBERRYCHERRYPLUMPEACHAPRICOTMANGO");
static_assert(Tables<Fruit>::Starts == std::array<std::uint8_t, 8>{1, 6, 11, 17, 21, 26, 33, 38});
static_assert(Tables<Fruit>::Width == 7 && Tables<Fruit>::Last == Fruit::Mango && Tables<Fruit>::Count == 7);
static_assert(Tables<Cars>::Names == "GTOLTDZ240ZXKERX7Y740");
static_assert(Tables<Cars>::Starts == std::array<std::uint8_t, 7>{1, 4, 7, 12, 15, 18, 22});
static_assert(Tables<Cars>::Width == 5 && Tables<Cars>::Last == Cars::Y740);
static_assert(std::is_same_v<std::underlying_type_t<Fruit>, std::uint8_t>);

// The enum of ORVANE_ENUMERATION has the smallest underlying type that holds its positions.
static_assert(std::is_same_v<std::underlying_type_t<declared::Hundred>, std::uint8_t>);
static_assert(std::is_same_v<std::underlying_type_t<declared::Thousand>, std::uint16_t>);
static_assert(std::is_same_v<std::underlying_type_t<declared::Two_Fifty_Six>, std::uint8_t>);
static_assert(std::is_same_v<std::underlying_type_t<declared::Two_Fifty_Seven>, std::uint16_t>);
static_assert(static_cast<int>(declared::Thousand::Lt999) == 999 && Tables<declared::Thousand>::Width == 5);

// Values: every value from the first to Last, in order, in constant expressions too.
static_assert(Tables<Fruit>::Count == 7 && Tables<Fruit>::Values.size() == 7);
static_assert(Tables<Fruit>::Values.front() == Fruit::Apple && Tables<Fruit>::Values.back() == Fruit::Mango);
static_assert(std::ranges::random_access_range<decltype(Tables<Fruit>::Values)>);
static_assert(std::ranges::sized_range<decltype(Tables<Fruit>::Values)>);
static_assert(Tables<declared::Two_Fifty_Six>::Count == 256 && Tables<declared::Two_Fifty_Seven>::Count == 257);
static_assert([] {
  long long Sum = 0;
  for (const declared::Thousand T : Tables<declared::Thousand>::Values) Sum += static_cast<long long>(T);
  return Sum;
}() == 999 * 1000 / 2);

// Start entries by the names' total length.
static_assert(std::is_same_v<Tables<declared::Fits_8>::Start, std::uint8_t>);
static_assert(Tables<declared::Fits_8>::Starts.back() == 255 && Tables<declared::Fits_8>::Width == 127);
static_assert(std::is_same_v<Tables<declared::Needs_16>::Start, std::uint16_t>);
static_assert(Tables<declared::Needs_16>::Starts.back() == 256);
static_assert(std::is_same_v<Tables<declared::Hundred>::Start, std::uint16_t>);
static_assert(std::is_same_v<Tables<declared::Thousand>::Start, std::uint16_t>);
static_assert(std::is_same_v<Tables<declared::Needs_32>::Start, std::int32_t>);
static_assert(Tables<declared::Needs_32>::Starts.back() == 300 * 253 + 1 &&
              Tables<declared::Needs_32>::Width == 253);

TEST(Declared_Enumeration, ImagesAreUpperCaseIdentifiersAndCharacterLiteralsAsWritten) {
  EXPECT_EQ(Tables<Colour>::Names, "REDGREENBLUE");
  EXPECT_EQ(Tables<declared::Plums>::Names, "PLUMPLUM_GREENGAGE");
  EXPECT_EQ(Tables<Mark>::Names, "'+''x''''NONE");
  EXPECT_EQ((std::vector<int>(Tables<Mark>::Starts.begin(), Tables<Mark>::Starts.end())),
            (std::vector<int>{1, 4, 7, 10, 14}));
  EXPECT_EQ(Tables<Mark>::Width, 4);
  EXPECT_EQ(Tables<declared::Dish>::Names,
            "CAF\xc9"
            "CR\xc8ME");
  EXPECT_EQ(Tables<declared::Thousand>::Image(declared::Thousand::Lt507), "LT507");
  EXPECT_EQ(Tables<declared::Needs_32>::Image(declared::Needs_32::Last), "C99" ORVANE_TEST_X125 ORVANE_TEST_X125);
}

// The tables are the lower level's: its image and value functions read them as they are.
TEST(Declared_Enumeration, TheLowerLevelReadsTheTables) {
  using T = declared::Thousand;
  using W = declared::Needs_32;
  EXPECT_EQ(Image_Enumeration_8(2, Tables<Mark>::Names, Tables<Mark>::Starts), "'''");
  EXPECT_EQ(Value_Enumeration_8(Tables<Mark>::Names, Tables<Mark>::Starts, 3, " None "), 3);
  EXPECT_EQ(Image_Enumeration_16(123, Tables<T>::Names, Tables<T>::Starts), "LT123");
  EXPECT_EQ(Value_Enumeration_16(Tables<T>::Names, Tables<T>::Starts, 999, "lT998"), 998);
  const std::string Wide_Name = "b17" ORVANE_TEST_X125 ORVANE_TEST_X125;
  EXPECT_EQ(Image_Enumeration_32(117, Tables<W>::Names, Tables<W>::Starts),
            "B17" ORVANE_TEST_X125 ORVANE_TEST_X125);
  EXPECT_EQ(Value_Enumeration_32(Tables<W>::Names, Tables<W>::Starts, 299, Wide_Name), 117);
}

// The index answers as the linear search over the same tables does, text by text.
template <class Enum>
void Expect_Lookups_As_The_Search(const std::vector<std::string>& Texts) {
  using T = Tables<Enum>;
  for (const std::string& Text : Texts) {
    SCOPED_TRACE("\"" + Text + "\"");
    std::optional<int> Searched;
    if constexpr (sizeof(typename T::Start) == 1)
      Searched = Find_Enumeration_8(T::Names, T::Starts, T::Count - 1, Text);
    else if constexpr (sizeof(typename T::Start) == 2)
      Searched = Find_Enumeration_16(T::Names, T::Starts, T::Count - 1, Text);
    else
      Searched = Find_Enumeration_32(T::Names, T::Starts, T::Count - 1, Text);
    const std::optional<int> Found = T::Index.Find(Text);
    EXPECT_EQ(Found, Searched);
  }
}

TEST(Declared_Enumeration, TheIndexFindsWhatTheSearchFinds) {
  Expect_Lookups_As_The_Search<Fruit>({"apple", "APPLE", "aPpLe", "  mango  ", "mango ", " plum", "apricot",
                                       "apricots", "apricoxt", "kiwi", "", "   ", "appl", "apple_", "'a'",
                                       "pea ch", "\tapple", "Apple\n", "peach\xff"});
  Expect_Lookups_As_The_Search<Cars>({"z240z", "Z240Z", "rx7", " y740", "240z", "gto_", "XKE", "xke "});
  Expect_Lookups_As_The_Search<Mark>(
      {"'+'", "'x'", "'X'", "'''", " '+' ", "NONE", "none", "'+", "''", "+", "'n'", "'none'"});
  Expect_Lookups_As_The_Search<declared::Plums>({"plum", "plum_", "PLUM_", "plum__", "greengage", "_plum"});
  Expect_Lookups_As_The_Search<declared::Dish>({"caf\xe9", "CAF\xc9", "Caf\xc9", "cr\xe8me", "cafe", "creme"});
  std::vector<std::string> Numbered;
  for (int N = 0; N < 1000; N += 7) {
    const std::string Digits = std::to_string(1000 + N).substr(1);
    Numbered.push_back("lt" + Digits);
    Numbered.push_back(" LT" + Digits + " ");
    Numbered.push_back("lt" + Digits + "0");
    Numbered.push_back("lit" + Digits.substr(1));
  }
  Expect_Lookups_As_The_Search<declared::Thousand>(Numbered);
  Expect_Lookups_As_The_Search<declared::Hundred>(Numbered);
  Expect_Lookups_As_The_Search<declared::Needs_32>(
      {"a00" ORVANE_TEST_X125 ORVANE_TEST_X125, "C99" ORVANE_TEST_X125 ORVANE_TEST_X125, "a00", "c99x"});
}

std::string Describe(const Exception_Occurrence& X) {
  return std::string(Exception_Name(X)) + " " + std::string(Exception_Message(X));
}

// What Get from Text gives: the image and Last, or the occurrence.
template <class Enum>
std::string Get_Text(const Enumeration_IO<Enum>& IO, const std::string& Text) {
  Enum Item{};
  Positive Last = 0;
  try {
    IO.Get(Text, Item, Last);
  } catch (const Exception_Occurrence& X) {
    return Describe(X);
  }
  return std::string(Tables<Enum>::Image(Item)) + " " + std::to_string(Last);
}

// What Get from a channel holding Bytes gives, for each literal until the end.
template <class Enum>
std::vector<std::string> Get_Channel(const Enumeration_IO<Enum>& IO, const std::string& Bytes) {
  Open_Standard_Channels();
  File_Type File = nullptr;
  Open(File, In_File, testing::Temporary_File_Holding(Bytes), "literals");
  std::vector<std::string> Seen;
  for (;;) {
    Enum Item{};
    try {
      IO.Get(File, Item);
    } catch (const Exception_Occurrence& X) {
      Seen.push_back(Describe(X));
      if (Exception_Identity(X) == End_Error) break;
      continue;
    }
    Seen.push_back(std::string(Tables<Enum>::Image(Item)));
  }
  Close(File);
  return Seen;
}

const std::string Data = "ZUN.IO_EXCEPTIONS.DATA_ERROR ";
const std::string End = "ZUN.IO_EXCEPTIONS.END_ERROR a-textio:409";

constinit Enumeration_IO<Colour> Colour_IO;
constexpr int Colour_IO_Line = __LINE__ - 1;
constinit Enumeration_IO<Mark> Mark_IO("mark from a channel", "mark from a string");
constinit Enumeration_IO<declared::Plums> Plums_IO;
constinit Enumeration_IO<declared::Thousand> Thousand_IO;

std::string Default_Message(const char* Check, const std::string& Unit, int Line) {
  return Data + "a-tienio:" + Check + " instantiated at " + Unit + ":" + std::to_string(Line);
}

TEST(Declared_Enumeration, AnInstanceReadsAndWritesWithTheDeclaredNames) {
  struct Case {
    std::string Text, Result;
  };
  const std::string Colour_Error = Default_Message("86", "declared_enumeration_test", Colour_IO_Line);
  const std::vector<Case> Colours = {
      {" green,", "GREEN 6"}, {"BLUE", "BLUE 4"}, {"pink", Colour_Error}, {"blues", Colour_Error}};
  for (const Case& C : Colours) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Get_Text(Colour_IO, C.Text), C.Result);
  }
  const std::vector<Case> Marks = {{"'x'", "'x' 3"},
                                   {"  '''", "''' 5"},
                                   {"'X'", Data + "mark from a string"},
                                   {"None x", "NONE 4"},
                                   {"'+", "ZUN.IO_EXCEPTIONS.DATA_ERROR a-tienau:219"}};
  for (const Case& C : Marks) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Get_Text(Mark_IO, C.Text), C.Result);
  }
  EXPECT_EQ(Get_Text(Plums_IO, "plum_ pie"), "PLUM_ 5");
  EXPECT_EQ(Get_Text(Plums_IO, "plum__pie"), "PLUM_ 5");  // the second underscore ends the literal
  EXPECT_EQ(Get_Text(Thousand_IO, "  LT640 "), "LT640 7");

  EXPECT_EQ(Get_Channel(Colour_IO, "red\n  Blue pink\ngreen"),
            (std::vector<std::string>{
                "RED", "BLUE", Default_Message("59", "declared_enumeration_test", Colour_IO_Line), "GREEN", End}));
  EXPECT_EQ(Get_Channel(Mark_IO, "'+' 'x'none '?'"),
            (std::vector<std::string>{"'+'", "'x'", "NONE", Data + "mark from a channel", End}));

  char Cell[7];
  Mark_IO.Put(Cell, Mark::Blank, Lower_Case);
  EXPECT_EQ(std::string(Cell, sizeof Cell), "none   ");
  Mark_IO.Put(Cell, Mark::Cross, Upper_Case);
  EXPECT_EQ(std::string(Cell, sizeof Cell), "'x'    ");
}

// The unit of a default message is the declaring file's name without directories and extension,
// and the message is cut at 200 characters like any other.
TEST(Declared_Enumeration, DefaultMessagesNameTheUnitAndLineOfTheDeclaration) {
  struct Case {
    const Enumeration_IO<Colour>* IO;
    std::string Message;
  };
  const std::string Long_Unit(190, 'n');
  const std::vector<Case> Cases = {
      {&Odd_Name_IO, "a-tienio:86 instantiated at odd.name:7"},
      {&Backslash_IO, "a-tienio:86 instantiated at unit:12"},
      {&No_Extension_IO, "a-tienio:86 instantiated at makefile:123456"},
      {&Long_Name_IO, ("a-tienio:86 instantiated at " + Long_Unit).substr(0, 200)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Message);
    EXPECT_EQ(Get_Text(*C.IO, "pink"), Data + C.Message);
  }
}

// Tables of the caller's own, with the default messages.
std::string_view Colour_Image(Colour C) {
  return Image_Enumeration_8(static_cast<int>(C), "REDGREENBLUE", std::array<std::uint8_t, 4>{1, 4, 9, 13});
}
std::optional<Colour> Colour_Lookup(std::string_view Text) { return Tables<Colour>::Lookup(Text); }

TEST(Declared_Enumeration, HandBuiltInstancesGetTheDefaultMessagesToo) {
  const Enumeration_IO<Colour> Hand_Built(5, Colour_Image, Colour_Lookup);
  const int Line = __LINE__ - 1;
  EXPECT_EQ(Get_Text(Hand_Built, "green"), "GREEN 5");
  EXPECT_EQ(Get_Text(Hand_Built, "grey"), Default_Message("86", "declared_enumeration_test", Line));
}

TEST(Declared_Enumeration, ValuesRunFromTheFirstValueToLastInOrder) {
  std::string Images;
  for (const Fruit F : Tables<Fruit>::Values) Images += std::string(Tables<Fruit>::Image(F)) + " ";
  EXPECT_EQ(Images, "APPLE BERRY CHERRY PLUM PEACH APRICOT MANGO ");
  std::vector<int> Positions;
  for (const declared::Two_Fifty_Seven V : Tables<declared::Two_Fifty_Seven>::Values)
    Positions.push_back(static_cast<int>(V));
  ASSERT_EQ(Positions.size(), 257u);
  for (int P = 0; P < 257; ++P) ASSERT_EQ(Positions[static_cast<std::size_t>(P)], P);
  EXPECT_EQ(Tables<declared::Two_Fifty_Seven>::Image(Tables<declared::Two_Fifty_Seven>::Values.back()), "L257");
  const auto Values = Tables<Cars>::Values;
  EXPECT_EQ(Values.end() - Values.begin(), 6);
  EXPECT_EQ(Values.begin()[2], Cars::Z240Z);
  EXPECT_EQ(*std::prev(Values.end()), Cars::Y740);
  EXPECT_EQ(
      (std::vector<Cars>(std::make_reverse_iterator(Values.end()), std::make_reverse_iterator(Values.begin()))),
      (std::vector<Cars>{Cars::Y740, Cars::RX7, Cars::XKE, Cars::Z240Z, Cars::LTD, Cars::GTO}));
}

// The enum and its tables come from the same expanded list: each enumerator has its own image.
TEST(Declared_Enumeration, AListGivenByMacrosIsExpandedBeforeItIsRead) {
  using declared::Hue;
  EXPECT_EQ(Tables<Hue>::Names, "REDORANGEGREENVIOLET");
  EXPECT_EQ(Tables<Hue>::Last, Hue::Violet);
  using enum Hue;
  const std::vector<Hue> Listed = {ORVANE_TEST_SPECTRUM};
  const std::vector<Hue> Values(Tables<Hue>::Values.begin(), Tables<Hue>::Values.end());
  EXPECT_EQ(Listed, Values);
  EXPECT_EQ(Tables<Hue>::Image(Orange), "ORANGE");
  EXPECT_EQ(Tables<Hue>::Lookup("green"), Green);
}

// Enumerations declared in classes, named in the class's namespace and from the global one.
constinit Enumeration_IO<declared::Basket::Kind> Basket_IO;
constinit Enumeration_IO<declared::Crate::Kind> Crate_IO;

TEST(Declared_Enumeration, AMemberOfAClassIsNamedFromNamespaceScope) {
  using Basket = declared::Basket::Kind;
  using Crate = declared::Crate::Kind;
  EXPECT_EQ(Get_Text(Basket_IO, " last_value"), "LAST_VALUE 11");
  EXPECT_EQ(Get_Text(Crate_IO, "GREENGAGE"), "GREENGAGE 9");
  char Cell[6];
  Crate_IO.Put(Cell, Crate::Plum, Lower_Case);
  EXPECT_EQ(std::string(Cell, sizeof Cell), "plum  ");
  static_assert(std::is_same_v<Discrete_Set<Basket>, Discrete_Set<Basket, Basket::Last_Value>>);
  static_assert(std::is_same_v<Discrete_Set<Crate>, Discrete_Set<Crate, Crate::Greengage>>);
  using Crates = Discrete_Set<Crate>;
  EXPECT_TRUE(Crates::Is_Member(Crates::Universal_Set - Crate::Plum, Crate::Greengage));
  EXPECT_EQ(Tables<Basket>::Values.size(), 3u);
}

// Lookup and Get from a string pass the same blanks, spaces and tabs, and no other character.
TEST(Declared_Enumeration, LookupAndGetFromAStringSkipTheSameBlanks) {
  struct Case {
    std::string Text;
    std::optional<Colour> Looked_Up;
    std::string Got;
  };
  const std::string Not_A_Name = Data + "a-tienau:239";
  const std::vector<Case> Cases = {
      {"\tgreen", Colour::Green, "GREEN 6"}, {" \t \tred", Colour::Red, "RED 7"},
      {"blue\t", Colour::Blue, "BLUE 4"},    {"\t blue \t ", Colour::Blue, "BLUE 6"},
      {"\nred", std::nullopt, Not_A_Name},   {"\vred", std::nullopt, Not_A_Name},
      {"\rred", std::nullopt, Not_A_Name},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Tables<Colour>::Lookup(C.Text), C.Looked_Up);
    EXPECT_EQ(Get_Text(Colour_IO, C.Text), C.Got);
  }
  EXPECT_EQ(Tables<Colour>::Lookup("red\n"), std::nullopt);  // a whole text names a value, or nothing
  EXPECT_EQ(Tables<Colour>::Lookup(" \t"), std::nullopt);
}

// An index over hand-built tables, made at compile time as well.
constexpr std::string_view Hand_Names = "NORTHEASTSOUTHWEST";
constexpr std::uint8_t Hand_Starts[] = {1, 6, 10, 15, 15, 19};  // the fourth image is empty
constexpr Enumeration_Index<std::uint8_t, 5> Hand_Index(Hand_Names, Hand_Starts);
static_assert(Hand_Index.Find(" south ") == 2 && Hand_Index.Find("west") == 4 && !Hand_Index.Find(""));
static_assert(Hand_Index.Repeated() == -1);

}  // namespace
}  // namespace orvane

// Declarations under other file names, as #line gives them; nothing follows them.
#line 7 "some/dir/odd.name.cpp"
constinit orvane::Enumeration_IO<declared::Colour> Odd_Name_IO;
#line 12 "C:\\work\\unit.cpp"
constinit orvane::Enumeration_IO<declared::Colour> Backslash_IO;
#line 123456 "/tmp/makefile"
constinit orvane::Enumeration_IO<declared::Colour> No_Extension_IO;
#line 1 "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.cpp"
constinit orvane::Enumeration_IO<declared::Colour> Long_Name_IO;
