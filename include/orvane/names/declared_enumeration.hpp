// Enumeration types declared with their names in one line: the compiler builds the name table
// (upper-case images one after another, the start of each), the last value, the width of the
// longest name and a lookup index, and refuses a declaration whose names cannot be read back.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

#include "orvane/names/characters.hpp"
#include "orvane/names/enumeration_index.hpp"
#include "orvane/names/enumeration_key.hpp"
#include "orvane/names/images.hpp"

// ORVANE_ENUMERATION(Type, Literal...) declares `enum class Type` with these literals, at
// positions 0, 1, ... in order, and their names from the same tokens: the image of each literal
// is its identifier in upper case. The list is macro-expanded first, so it may come from a macro
// of its own (`#define HUES Red, Green, Blue`); the enum and the names are made from the same
// expanded tokens. A list that begins with the bare name of a function-like macro, which cannot be
// expanded, is refused. The underlying type is the smallest of std::uint8_t, std::uint16_t and
// std::uint32_t that holds the positions. Use it at namespace scope, followed by a semicolon.
// Refused at compile time: no literal, an enumerator given a value, a name that is no literal (a
// letter, then letters, digits and single underscores), a name longer than Max_Literal_Width, two
// names equal in upper case.
#define ORVANE_ENUMERATION(Type, ...) ORVANE_DETAIL_ENUMERATION(Type, __VA_ARGS__)

// ORVANE_ENUMERATION_NAMES(Type, Last, Name...) gives the names of an enumeration declared apart,
// whose values run from position 0 to Last: one string per value, in order. A name is an
// identifier, whose image is its upper-case form, or a character literal of three characters, a
// quote, one graphic character and a quote (such as "'a'"), whose image is itself. Type is the
// enum's own name, qualified as needed (`Outer::Kind` for a member of a class). Use it at
// namespace scope, followed by a semicolon; in the enum's namespace, the stream operators of
// <orvane/iostream.hpp> are found wherever the type is used. Refused at compile time: the mistakes
// above, a Last that is no value of Type, and names that are not as many as the values from 0 to
// Last.
#define ORVANE_ENUMERATION_NAMES(Type, Last, ...)                                      \
  static_assert(::std::is_same_v<::std::remove_cvref_t<decltype(Last)>, enum Type>,    \
                "declared enumeration: the last value given is no value of the type"); \
  constexpr auto Enumeration_Declaration(enum Type) {                                  \
    return ::orvane::detail::Listed_Names{static_cast<long long>(Last), __VA_ARGS__};  \
  }                                                                                    \
  ORVANE_DETAIL_DECLARED(Type)

// The literals arrive here expanded, so #__VA_ARGS__ spells the enum's own enumerators. The type
// is named as `enum Type` throughout: an elaborated name finds the enum even where a function of
// the same name is visible too (Col under `using namespace orvane;`). The names of some 10,000
// literals make a string longer than the 65,536 characters a compiler must take, which clang's
// -Wpedantic points out; both compilers take it, so that warning is off for the declaration.
#define ORVANE_DETAIL_ENUMERATION(Type, ...)                                                                \
  ORVANE_DETAIL_LIST_NOT_EXPANDED(__VA_ARGS__);                                                             \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Woverlength-strings\"") enum class Type \
      : ::orvane::detail::Position_Type<::orvane::detail::Count_Written(#__VA_ARGS__)>{__VA_ARGS__};        \
  constexpr ::orvane::detail::Written_Names Enumeration_Declaration(enum Type) { return {#__VA_ARGS__}; }   \
  _Pragma("GCC diagnostic pop") ORVANE_DETAIL_DECLARED(Type)

// A list given as the bare name of a function-like macro (an X-macro, `#define HUES(X) ...`)
// cannot be expanded: the preprocessor leaves it as a literal of that name, and the type would not
// be the list. Followed here by parentheses, the first literal is expanded if it is such a macro;
// spelled out, it is then no longer that literal and "()", and the declaration is refused.
#define ORVANE_DETAIL_FIRST(First, ...) First
#define ORVANE_DETAIL_TEXT(...) ORVANE_DETAIL_TEXT_OF(__VA_ARGS__)
#define ORVANE_DETAIL_TEXT_OF(...) #__VA_ARGS__
#define ORVANE_DETAIL_LIST_NOT_EXPANDED(...)                                                                  \
  static_assert(::orvane::detail::Plain_Call(                                                                 \
                    ORVANE_DETAIL_TEXT(ORVANE_DETAIL_FIRST(__VA_ARGS__ __VA_OPT__(, ) Orvane_No_Literal)())), \
                "declared enumeration: the list is the name of a function-like macro, which cannot be "       \
                "expanded without its arguments")

// Records the declaration under the type's key, leaves the stream operators beside the type (they
// exist where <orvane/iostream.hpp> is included: their return types ask for its functions), and
// checks the names.
#define ORVANE_DETAIL_DECLARED(Type)                                                                              \
  static_assert(                                                                                                  \
      sizeof(::orvane::detail::Declaration_Record<                                                                \
             enum Type, static_cast<decltype(Enumeration_Declaration(static_cast<enum Type>(0))) (*)(enum Type)>( \
                            &Enumeration_Declaration)>) != 0);                                                    \
  template <class Orvane_Traits, class Orvane_Enum = enum Type>                                                   \
  auto operator<<(::std::basic_ostream<char, Orvane_Traits>& Stream, enum Type Item)                              \
      ->decltype(Orvane_Stream_Put(::orvane::detail::Stream_Tag<Orvane_Enum>{}, Stream, Item)) {                  \
    return Orvane_Stream_Put(::orvane::detail::Stream_Tag<Orvane_Enum>{}, Stream, Item);                          \
  }                                                                                                               \
  template <class Orvane_Traits, class Orvane_Enum = enum Type>                                                   \
  auto operator>>(::std::basic_istream<char, Orvane_Traits>& Stream, enum Type& Item)                             \
      ->decltype(Orvane_Stream_Get(::orvane::detail::Stream_Tag<Orvane_Enum>{}, Stream, Item)) {                  \
    return Orvane_Stream_Get(::orvane::detail::Stream_Tag<Orvane_Enum>{}, Stream, Item);                          \
  }                                                                                                               \
  static_assert(::orvane::detail::Declaration_Check<::orvane::Enumeration_Tables<enum Type>::Finding>::Passed)

namespace orvane {

// The longest literal an instance of Enumeration_IO can read, and so the longest name a declared
// type may have: every image of a table with 8-bit starts fits.
inline constexpr int Max_Literal_Width = 255;

namespace detail {

// The names of ORVANE_ENUMERATION: its literals as the preprocessor spells them, separated by
// commas, each run of blanks one space, a trailing comma allowed.
struct Written_Names {
  std::string_view Text;

  // Calls Each(Name) for each name in order, without the spaces around it. The loops step through
  // plain pointers: a compiler bounds the work of a constant expression, and a long declaration
  // should not reach that bound.
  template <class Action>
  constexpr void For_Each(Action Each) const {
    const char* const End = Text.data() + Text.size();
    for (const char* At = Text.data(); At != End;) {
      const char* Stop = At;
      while (Stop != End && *Stop != ',') ++Stop;
      const char* First = At;
      const char* Last = Stop;
      while (First != Last && *First == ' ') ++First;
      while (Last != First && Last[-1] == ' ') --Last;
      // The empty name after a trailing comma is none; any other is a name, and refused.
      if (Stop != End || First != Last) Each(std::string_view(First, static_cast<std::size_t>(Last - First)));
      At = Stop == End ? End : Stop + 1;
    }
  }
  constexpr long long Count() const {
    long long N = 0;
    For_Each([&N](std::string_view) { ++N; });
    return N;
  }
  constexpr long long Last_Given() const { return Count() - 1; }
};

// Whether Text is a name followed by "()" and nothing else: the first literal of a declaration,
// spelled out after a call, was no function-like macro.
constexpr bool Plain_Call(std::string_view Text) {
  std::size_t Parentheses = 0;
  for (const char C : Text)
    if (C == '(' || C == ')' || C == ',') ++Parentheses;
  const std::size_t Last = Text.find_last_not_of(' ');
  return Parentheses == 2 && Last != std::string_view::npos && Last >= 1 && Text[Last] == ')' &&
         Text.find_last_not_of(' ', Last - 1) == Text.rfind('(');
}

// The number of names in Text, written as ORVANE_ENUMERATION takes them.
constexpr long long Count_Written(std::string_view Text) { return Written_Names{Text}.Count(); }

// The names of ORVANE_ENUMERATION_NAMES, with the position of the last value the declaration gives.
template <std::size_t N>
struct Listed_Names {
  long long Last;
  std::array<std::string_view, N> Names;

  template <class... Name>
  constexpr explicit Listed_Names(long long Last, const Name&... Names)
      : Last(Last), Names{std::string_view(Names)...} {}

  template <class Action>
  constexpr void For_Each(Action Each) const {
    for (const std::string_view Name : Names) Each(Name);
  }
  constexpr long long Count() const { return static_cast<long long>(N); }
  constexpr long long Last_Given() const { return Last; }
};
template <class... Name>
Listed_Names(long long, const Name&...) -> Listed_Names<sizeof...(Name)>;

// The underlying type of a declared enumeration of Count literals.
template <long long Count>
using Position_Type = std::conditional_t<Count <= 0x100, std::uint8_t,
                                         std::conditional_t<Count <= 0x10000, std::uint16_t, std::uint32_t>>;

// The entry type of a start table over Total characters of names: the last start is Total + 1.
template <long long Total>
using Start_Type = std::conditional_t<Total + 1 <= 0xFF, std::uint8_t,
                                      std::conditional_t<Total + 1 <= 0xFFFF, std::uint16_t, std::int32_t>>;

// What is wrong with a declaration, the first thing found.
enum class Declaration_Problem : unsigned char {
  None,
  No_Literal,
  Count_Differs,
  Value_Given,
  Not_A_Literal,
  Too_Long,
  Same_Name_Twice,
};

// The start of a name, for a compiler's message: it shows the template arguments of the failed check.
struct Name_Start {
  char Text[41]{};
};

// The problem, the position of the name it concerns (-1 for none) and the start of that name.
struct Finding {
  Declaration_Problem Problem = Declaration_Problem::None;
  long long Position = -1;
  Name_Start Name{};
};

constexpr Finding Found(Declaration_Problem Problem, long long Position, std::string_view Name) {
  Finding F{Problem, Position, {}};
  for (std::size_t K = 0; K < Name.size() && K + 1 < sizeof F.Name.Text; ++K) F.Name.Text[K] = Name[K];
  return F;
}

// "N names, V values", for a count that differs.
constexpr Name_Start Counts_Text(long long Names, long long Values) {
  Name_Start Result;
  std::size_t At = 0;
  const auto Add = [&](std::string_view Part) {
    for (const char C : Part)
      if (At + 1 < sizeof Result.Text) Result.Text[At++] = C;
  };
  const auto Number = [&](long long N) {
    char Digits[20];
    int Length = 0;
    if (N < 0) Add("-");
    unsigned long long Rest = N < 0 ? 0 - static_cast<unsigned long long>(N) : static_cast<unsigned long long>(N);
    do {
      Digits[Length++] = static_cast<char>('0' + Rest % 10);
      Rest /= 10;
    } while (Rest != 0);
    while (Length > 0) Add(std::string_view(&Digits[--Length], 1));
  };
  Number(Names);
  Add(" names, ");
  Number(Values);
  Add(" values");
  return Result;
}

// Whether Name, as written, can be an image read back by Get: an identifier (a letter, then letters,
// digits and underscores, never two underscores in a row; a trailing one is read) or a character
// literal (a quote, one graphic character, a quote). Characters are taken as Latin-1, as reading
// takes them.
constexpr Declaration_Problem Examine_Name(std::string_view Name) {
  const unsigned char* const Classes = Char_Map.data();
  const char* At = Name.data();
  const char* const End = At + Name.size();
  for (const char* C = At; C != End; ++C)
    if (*C == '=') return Declaration_Problem::Value_Given;
  if (Name.size() == 3 && Name[0] == '\'' && Name[2] == '\'' && Is_Graphic(static_cast<unsigned char>(Name[1])))
    return Declaration_Problem::None;
  if (At == End || Classes[static_cast<unsigned char>(*At)] == 0) return Declaration_Problem::Not_A_Literal;
  for (char Before = *At++; At != End; Before = *At++) {
    const unsigned char C = static_cast<unsigned char>(*At);
    if (Classes[C] == 0 && !Is_Digit(C) && (C != '_' || Before == '_')) return Declaration_Problem::Not_A_Literal;
  }
  if (Name.size() > static_cast<std::size_t>(Max_Literal_Width)) return Declaration_Problem::Too_Long;
  return Declaration_Problem::None;
}

// Copies the image of Name to Out and returns the end of the copy: an identifier upper-cased, a
// character literal as written.
constexpr char* Copy_Image(std::string_view Name, char* Out) {
  const char* At = Name.data();
  const char* const End = At + Name.size();
  if (At != End && *At == '\'') {
    while (At != End) *Out++ = *At++;
  } else {
    const unsigned char* const Upper = Upper_Case_Map.data();
    while (At != End) *Out++ = static_cast<char>(Upper[static_cast<unsigned char>(*At++)]);
  }
  return Out;
}

// Fails to compile, naming the problem, unless F found none. The compiler's message shows F: the
// problem, the position of the name (from 0) and the name's start.
template <Finding F>
struct Declaration_Check {
  static_assert(F.Problem != Declaration_Problem::No_Literal,
                "declared enumeration: no literal; a type needs one at least");
  static_assert(F.Problem != Declaration_Problem::Count_Differs,
                "declared enumeration: the names are not as many as the values from position 0 to the last value");
  static_assert(F.Problem != Declaration_Problem::Value_Given,
                "declared enumeration: an enumerator is given a value; positions run from 0 in declaration order");
  static_assert(F.Problem != Declaration_Problem::Not_A_Literal,
                "declared enumeration: a name is not a literal that Get reads: neither an identifier (a letter, "
                "then letters, digits and single underscores) nor a quote, one graphic character and a quote");
  static_assert(
      F.Problem != Declaration_Problem::Too_Long,
      "declared enumeration: a name is longer than Max_Literal_Width (255), the longest literal Get reads");
  static_assert(F.Problem != Declaration_Problem::Same_Name_Twice,
                "declared enumeration: two literals have the same name (letters in any case are the same)");
  static constexpr bool Passed = true;
};

}  // namespace detail

// Whether Type was declared with ORVANE_ENUMERATION or ORVANE_ENUMERATION_NAMES.
template <class Type>
concept Declared_Enumeration = detail::Has_Declaration<Type>;

// The values of Enum from position 0 to Count - 1, in order, as a constant random-access range: a
// loop over it is the loop over the positions, each cast to Enum.
template <class Enum, int Count>
class Value_Range {
 public:
  class Iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Enum;
    using difference_type = std::ptrdiff_t;
    using reference = Enum;

    constexpr Iterator() = default;
    constexpr explicit Iterator(int Position) : Position(Position) {}

    constexpr Enum operator*() const { return static_cast<Enum>(Position); }
    constexpr Enum operator[](difference_type N) const { return static_cast<Enum>(Position + N); }
    constexpr Iterator& operator++() {
      ++Position;
      return *this;
    }
    constexpr Iterator operator++(int) {
      const Iterator Before = *this;
      ++Position;
      return Before;
    }
    constexpr Iterator& operator--() {
      --Position;
      return *this;
    }
    constexpr Iterator operator--(int) {
      const Iterator Before = *this;
      --Position;
      return Before;
    }
    constexpr Iterator& operator+=(difference_type N) {
      Position += static_cast<int>(N);
      return *this;
    }
    constexpr Iterator& operator-=(difference_type N) {
      Position -= static_cast<int>(N);
      return *this;
    }
    friend constexpr Iterator operator+(Iterator I, difference_type N) { return I += N; }
    friend constexpr Iterator operator+(difference_type N, Iterator I) { return I += N; }
    friend constexpr Iterator operator-(Iterator I, difference_type N) { return I -= N; }
    friend constexpr difference_type operator-(Iterator Left, Iterator Right) {
      return static_cast<difference_type>(Left.Position) - Right.Position;
    }
    friend constexpr bool operator==(Iterator, Iterator) = default;
    friend constexpr std::strong_ordering operator<=>(Iterator, Iterator) = default;

   private:
    int Position = 0;
  };

  constexpr Iterator begin() const { return Iterator(0); }
  constexpr Iterator end() const { return Iterator(Count); }
  static constexpr std::size_t size() { return static_cast<std::size_t>(Count); }
  static constexpr bool empty() { return Count == 0; }
  constexpr Enum operator[](std::size_t Position) const { return static_cast<Enum>(Position); }
  constexpr Enum front() const { return static_cast<Enum>(0); }
  constexpr Enum back() const { return static_cast<Enum>(Count - 1); }
};

// What the compiler builds for a declared enumeration. Names and Starts are the name table as
// Image_Enumeration_8/16/32 and Value_Enumeration_8/16/32 read it, with Start entries of 8, 16 or 32
// bits by the length of Names; Last is the last value, Width the length of the longest image.
template <Declared_Enumeration Enum>
struct Enumeration_Tables {
 private:
  static constexpr auto Declaration = detail::Declaration_For<Enum>();

  static constexpr long long Total = [] {
    long long Length = 0;
    Declaration.For_Each([&Length](std::string_view Name) { Length += static_cast<long long>(Name.size()); });
    return Length;
  }();
  static_assert(Total < INT32_MAX,
                "declared enumeration: the names together are longer than 2**31 - 2 characters");

  static constexpr std::array<char, static_cast<std::size_t>(Total)> Name_Text = [] {
    std::array<char, static_cast<std::size_t>(Total)> Text{};
    char* Out = Text.data();
    Declaration.For_Each([&Out](std::string_view Name) { Out = detail::Copy_Image(Name, Out); });
    return Text;
  }();

 public:
  static constexpr int Count = static_cast<int>(Declaration.Count());
  static constexpr Enum Last = static_cast<Enum>(Count - 1);
  // Every value from the first to Last: `for (Enum E : Enumeration_Tables<Enum>::Values)`.
  static constexpr Value_Range<Enum, Count> Values{};
  static constexpr int Width = [] {
    std::size_t Longest = 0;
    Declaration.For_Each(
        [&Longest](std::string_view Name) { Longest = Name.size() > Longest ? Name.size() : Longest; });
    return static_cast<int>(Longest);
  }();

  using Start = detail::Start_Type<Total>;
  static constexpr std::string_view Names{Name_Text.data(), Name_Text.size()};
  static constexpr std::array<Start, Count + 1> Starts = [] {
    std::array<Start, Count + 1> Table{};
    std::size_t J = 0;
    long long Next = 1;
    Table[0] = static_cast<Start>(Next);
    Declaration.For_Each([&](std::string_view Name) {
      Next += static_cast<long long>(Name.size());
      Table[++J] = static_cast<Start>(Next);
    });
    return Table;
  }();

  static constexpr Enumeration_Index<Start, Count> Index{Names, Starts};

  // The first mistake of the declaration, for its compile-time check.
  static constexpr detail::Finding Finding = [] {
    using detail::Declaration_Problem;
    if (Count == 0) return detail::Found(Declaration_Problem::No_Literal, -1, {});
    if (Declaration.Last_Given() != Count - 1)
      return detail::Found(Declaration_Problem::Count_Differs, -1,
                           detail::Counts_Text(Count, Declaration.Last_Given() + 1).Text);
    detail::Finding First{};
    long long Position = 0;
    Declaration.For_Each([&](std::string_view Name) {
      const Declaration_Problem Problem = detail::Examine_Name(Name);
      if (Problem != Declaration_Problem::None && First.Problem == Declaration_Problem::None)
        First = detail::Found(Problem, Position, Name);
      ++Position;
    });
    if (First.Problem != Declaration_Problem::None) return First;
    const long long Repeat = Index.Repeated();
    if (Repeat < 0) return First;
    const std::size_t J = static_cast<std::size_t>(Repeat);
    return detail::Found(Declaration_Problem::Same_Name_Twice, Repeat,
                         Names.substr(Starts[J] - 1u, static_cast<std::size_t>(Starts[J + 1] - Starts[J])));
  }();

  // The image of Item: Image_Enumeration_8, _16 or _32 over the tables.
  static constexpr std::string_view Image(Enum Item) {
    const int Position = static_cast<int>(Item);
    if (std::is_constant_evaluated()) {
      const long long First = Starts[static_cast<std::size_t>(Position)];
      return Names.substr(static_cast<std::size_t>(First - 1),
                          static_cast<std::size_t>(Starts[static_cast<std::size_t>(Position) + 1] - First));
    }
    if constexpr (sizeof(Start) == 1) {
      return Image_Enumeration_8(Position, Names, Starts);
    } else if constexpr (sizeof(Start) == 2) {
      return Image_Enumeration_16(Position, Names, Starts);
    } else {
      return Image_Enumeration_32(Position, Names, Starts);
    }
  }

  // The value Text names, or none: Find_Enumeration_8/16/32's answer, through the index, once the
  // blanks at either end are gone, spaces and tabs, the blanks that Get from a string skips.
  static constexpr std::optional<Enum> Lookup(std::string_view Text) {
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
    const std::optional<int> Position = Index.Find(Text);
    if (!Position) return std::nullopt;
    return static_cast<Enum>(*Position);
  }
};

}  // namespace orvane
