// Reading enumeration literals with the driver's instances: from channels on real regular files
// and real pipes, from strings, and the scanner and helpers beneath them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "driver/orvane.hpp"
#include "orvane/names/images.hpp"
#include "orvane/names/values.hpp"
#include "orvane/textio/enumeration_aux.hpp"
#include "orvane/textio/generic_aux.hpp"
#include "orvane/textio/input.hpp"
#include "support/occurrence.hpp"
#include "support/streams.hpp"

namespace orvane {

using testing::Pipe_Holding;
using testing::Rest;
using testing::Temporary_File_Holding;
namespace {

// Expected exception names, each with the trailing space that Describe puts between name and
// message.
const std::string Data = "ZUN.IO_EXCEPTIONS.DATA_ERROR ";
const std::string End = "ZUN.IO_EXCEPTIONS.END_ERROR ";
const std::string Constraint = "CONSTRAINT_ERROR ";
// The messages of Fruit_IO's two forms: a failed read from a channel and from a string.
const std::string Fruit_Channel = Data + "a-tienio:59 instantiated at orvane:24";
const std::string Fruit_String = Data + "a-tienio:86 instantiated at orvane:24";

// Joins the occurrence's name and message with a space, the form of the expected strings above.
std::string Describe(const Exception_Occurrence& X) {
  return std::string(Exception_Name(X)) + " " + std::string(Exception_Message(X));
}

// The image of a value as the instance writes it, without the padding.
template <class Enum>
std::string Image_Of(const Enumeration_IO<Enum>& IO, Enum Item) {
  // Eight characters leave at least one blank after any image the widths here give (APRICOT, the
  // longest, has seven), so the image ends at the first blank. With no blank, find gives npos and
  // the whole text is kept.
  char Text[8];
  IO.Put(std::span(Text), Item);
  std::string Image(Text, sizeof Text);
  return Image.substr(0, Image.find(' '));
}

// What one Get from File gives: the value's image, or the identity and message of the occurrence,
// after checking that the occurrence left Item as it was.
template <class Enum>
std::string Get_From(const Enumeration_IO<Enum>& IO, File_Type File, Enum Before) {
  // Item starts at Before so a failed Get can be shown to leave it untouched.
  Enum Item = Before;
  try {
    IO.Get(File, Item);
  } catch (const Exception_Occurrence& X) {
    EXPECT_EQ(Item, Before) << "Item changed by a failed Get";
    return Describe(X);
  }
  return Image_Of(IO, Item);
}

// Bit flags: a case's On is tested with & against each source, and Both runs the case on both.
enum Source { Regular = 1, Pipe = 2, Both = Regular | Pipe };

class Enumeration_Input : public ::testing::Test {
 protected:
  // The standard channels must be open before a test uses the current input or Standard_Out.
  void SetUp() override { Open_Standard_Channels(); }
  // Close nulls the entry it is given, so channels a test has already closed are skipped here.
  void TearDown() override {
    for (File_Type& File : Channels)
      if (File != nullptr) Close(File);
  }

  // A read-only channel on Bytes: an unlinked temporary disk file, or a pipe whose writer has
  // already closed (Bytes must fit the pipe's buffer).
  File_Type Open_On(Source Kind, const std::string& Bytes) {
    // The pipe's writer is closed after writing, so reads end at the last byte given; a regular
    // file is read back from offset 0. Cases here stay under the pipe's 65536-byte buffer, the
    // longest being 20001 bytes.
    std::FILE* Stream = Kind == Regular ? Temporary_File_Holding(Bytes) : Pipe_Holding(Bytes);
    Channels.emplace_back();
    Open(Channels.back(), In_File, Stream, Kind == Regular ? "regular" : "pipe");
    EXPECT_EQ(Channels.back()->Is_Regular_File, Kind == Regular);
    return Channels.back();
  }

  // A deque, so the references that Open and Close take to its elements stay valid as more
  // channels are added.
  std::deque<File_Type> Channels;
};

enum Instance { Fruits, Cars_, Booleans };

struct Channel_Case {
  const char* Name;
  Instance Of;
  std::string Bytes;
  std::string Result;  // the value's image, or identity and message
  // The channel's counters after the Get, which advances them even when it raises.
  Count Page, Line, Col;
  std::string Rest;  // what the channel still holds
  Source On = Both;
};

// Each instance starts Item at one of its own values; the last return is reached only for a value
// outside Instance.
std::string Get_With(Instance Of, File_Type File) {
  switch (Of) {
    case Fruits: return Get_From(Fruit_IO, File, Fruit::Peach);
    case Cars_: return Get_From(Car_IO, File, Cars::RX7);
    case Booleans: return Get_From(Boolean_IO, File, true);
  }
  return "?";
}

TEST_F(Enumeration_Input, GetFromAChannelGivesTheValueCountersAndWhatIsLeft) {
  // 20000 letters, far past the width, are all read and counted, so Col ends at 20001.
  const std::string Long_Word(20000, 'a');
  const std::vector<Channel_Case> Cases = {
      {"name then line mark", Fruits, "apple\n", "APPLE", 1, 1, 6, "\n"},
      {"blanks and marks first", Fruits, "  \t\n\nCherry,", "CHERRY", 1, 3, 7, ","},
      {"mixed case", Fruits, "aPpLe x", "APPLE", 1, 1, 6, " x"},
      {"upper case", Fruits, "APPLE", "APPLE", 1, 1, 6, ""},
      {"last bytes, no line mark", Fruits, "mango", "MANGO", 1, 1, 6, ""},
      {"one letter too many", Fruits, "apricots\n", Fruit_Channel, 1, 1, 9, "\n"},
      {"exactly the width", Fruits, "Apricot.", "APRICOT", 1, 1, 8, "."},
      // Past the width a name is read whole and names nothing, however it ends.
      {"one letter too many, ending like apricot", Fruits, "apricoxt", Fruit_Channel, 1, 1, 9, ""},
      {"a name twice", Fruits, "apricotapricot x", Fruit_Channel, 1, 1, 15, " x"},
      {"long word ending like apricot", Fruits, "aprico" + std::string(5000, 'x') + "t;", Fruit_Channel, 1, 1,
       5008, ";"},
      {"very long word", Fruits, Long_Word + "\n", Fruit_Channel, 1, 1, 20001, "\n"},
      {"trailing underscore is stored", Fruits, "plum_ x", Fruit_Channel, 1, 1, 6, " x"},
      {"second underscore is left", Fruits, "pea__ch", Fruit_Channel, 1, 1, 5, "_ch"},
      {"second underscore past the width", Fruits, "abcdefg__h", Fruit_Channel, 1, 1, 9, "_h"},
      {"digits and underscores inside", Fruits, "a1_b2 ", Fruit_Channel, 1, 1, 6, " "},
      {"digit first", Fruits, "7up", Fruit_Channel, 1, 1, 1, "7up"},
      {"tab before the name", Fruits, "\tplum\t", "PLUM", 1, 1, 6, "\t"},
      {"character literal, closed", Fruits, "'a'x", Fruit_Channel, 1, 1, 4, "x"},
      {"character literal, line mark", Fruits, "'a\nb", Fruit_Channel, 1, 1, 3, "\nb"},
      {"character literal, unclosed", Fruits, "'ab", Fruit_Channel, 1, 1, 3, "b"},
      {"character literal, control", Fruits, "'\x7f'", Fruit_Channel, 1, 1, 2, "\x7f'"},
      {"quote at the end", Fruits, "'", Fruit_Channel, 1, 1, 2, ""},
      {"only blanks and marks", Fruits, " \n \t\n", End + "a-textio:409", 1, 3, 1, ""},
      {"nothing at all", Fruits, "", End + "a-textio:409", 1, 1, 1, ""},
      {"NUL first", Fruits, std::string("\0apple", 6), Fruit_Channel, 1, 1, 1, std::string("\0apple", 6)},
      {"NUL ends the name", Fruits, std::string("plum\0", 5), "PLUM", 1, 1, 5, std::string("\0", 1)},
      {"carriage return is no blank", Fruits, "\r\napple", Fruit_Channel, 1, 1, 1, "\r\napple"},
      {"carriage return ends the name", Fruits, "berry\r\n", "BERRY", 1, 1, 6, "\r\n"},
      {"0xFF is a letter", Fruits, "\xff\xff", Fruit_Channel, 1, 1, 3, ""},
      {"0xD7 is no letter", Fruits,
       "\xd7"
       "apple",
       Fruit_Channel, 1, 1, 1,
       "\xd7"
       "apple"},
      {"Latin-1 letters in a name", Fruits, "\xe0pple\xe9 ", Fruit_Channel, 1, 1, 7, " "},
      {"binary bytes", Fruits, "\x01\x02\x80", Fruit_Channel, 1, 1, 1, "\x01\x02\x80"},
      {"page mark, disk file", Fruits, "\fapple", "APPLE", 2, 1, 6, "", Regular},
      {"page mark, pipe", Fruits, "\fapple", Fruit_Channel, 1, 1, 1, "\fapple", Pipe},
      {"line and page marks, disk file", Fruits, "\n\f\n peach.", "PEACH", 2, 2, 7, ".", Regular},
      {"cars", Cars_, "z240z", "Z240Z", 1, 1, 6, ""},
      {"cars, one too many", Cars_, "z240zz\n", Data + "a-tienio:59 instantiated at orvane:25", 1, 1, 7, "\n"},
      {"cars, digit first", Cars_, "240z", Data + "a-tienio:59 instantiated at orvane:25", 1, 1, 1, "240z"},
      {"cars, last literal", Cars_, " y740", "Y740", 1, 1, 6, ""},
      {"boolean true", Booleans, "true", "TRUE", 1, 1, 5, ""},
      {"boolean false", Booleans, "False\n", "FALSE", 1, 1, 6, "\n"},
      {"boolean yes", Booleans, "yes", Data + "a-tienio:59 instantiated at orvane:26", 1, 1, 4, ""},
      {"boolean falsee", Booleans, "falsee", Data + "a-tienio:59 instantiated at orvane:26", 1, 1, 7, ""},
      {"boolean truest", Booleans, "truest", Data + "a-tienio:59 instantiated at orvane:26", 1, 1, 7, ""},
  };
  for (const Channel_Case& C : Cases) {
    for (Source Kind : {Regular, Pipe}) {
      if ((C.On & Kind) == 0) continue;
      SCOPED_TRACE(std::string(C.Name) + (Kind == Regular ? ", disk file" : ", pipe"));
      // A fresh channel for each source, so no case sees what another left.
      const File_Type File = Open_On(Kind, C.Bytes);
      EXPECT_EQ(Get_With(C.Of, File), C.Result);
      EXPECT_EQ(File->Page, C.Page);
      EXPECT_EQ(File->Line, C.Line);
      EXPECT_EQ(File->Col, C.Col);
      EXPECT_EQ(Rest(File), C.Rest);
    }
  }
}

enum End_Test { Of_File, Of_Line, Of_Page };

struct After_End_Test_Case {
  const char* Name;
  std::string Bytes;  // "apple" is read from them first
  End_Test Asked;
  bool Answer;
  std::string Result;  // of the Get after the end test
  Count Page, Line, Col;
  std::string Rest;
  Source On;
};

// The end tests take a line mark, and on a disk file a page mark, from the stream and keep them in
// the channel's flags; the Get that follows must count them before it reads the name, or raise
// End_Error after counting them.
TEST_F(Enumeration_Input, GetAfterAnEndTestLeftAMarkPending) {
  const std::vector<After_End_Test_Case> Cases = {
      {"line mark kept by End_Of_File", "apple\n  berry,", Of_File, false, "BERRY", 1, 2, 8, ",", Both},
      {"line and page marks kept by End_Of_File", "apple\n\fberry", Of_File, false, "BERRY", 2, 1, 6, "", Regular},
      {"line mark kept, page mark pushed back", "apple\n\fberry", Of_File, false, Fruit_Channel, 1, 2, 1,
       "\fberry", Pipe},
      {"End_Of_File true on a last line mark", "apple\n", Of_File, true, End + "a-textio:409", 1, 2, 1, "", Both},
      {"End_Of_File true on a last page mark", "apple\n\f", Of_File, true, End + "a-textio:409", 2, 1, 1, "",
       Regular},
      {"line mark kept by End_Of_Page", "apple\n\fberry", Of_Page, true, "BERRY", 2, 1, 6, "", Regular},
      {"line mark kept by End_Of_Page, no page mark", "apple\nplum", Of_Page, false, "PLUM", 1, 2, 5, "", Regular},
      {"End_Of_Page on a pipe reads nothing", "apple\n\fberry", Of_Page, false, Fruit_Channel, 1, 2, 1, "\fberry",
       Pipe},
      {"line mark pushed back by End_Of_Line", "apple\n\tmango", Of_Line, true, "MANGO", 1, 2, 7, "", Both},
      {"End_Of_Line at the end", "apple", Of_Line, true, End + "a-textio:409", 1, 1, 6, "", Both},
  };
  for (const After_End_Test_Case& C : Cases) {
    for (Source Kind : {Regular, Pipe}) {
      if ((C.On & Kind) == 0) continue;
      SCOPED_TRACE(std::string(C.Name) + (Kind == Regular ? ", disk file" : ", pipe"));
      const File_Type File = Open_On(Kind, C.Bytes);
      // Every case first reads "apple", leaving the channel at column 6 just before the bytes
      // under test.
      ASSERT_EQ(Get_With(Fruits, File), "APPLE");
      switch (C.Asked) {
        case Of_File: EXPECT_EQ(End_Of_File(File), C.Answer); break;
        case Of_Line: EXPECT_EQ(End_Of_Line(File), C.Answer); break;
        case Of_Page: EXPECT_EQ(End_Of_Page(File), C.Answer); break;
      }
      EXPECT_EQ(Get_With(Fruits, File), C.Result);
      EXPECT_EQ(File->Page, C.Page);
      EXPECT_EQ(File->Line, C.Line);
      EXPECT_EQ(File->Col, C.Col);
      // The Get clears both pending-mark flags, whether it returned a value or raised.
      EXPECT_FALSE(File->Before_LM);
      EXPECT_FALSE(File->Before_LM_PM);
      EXPECT_EQ(Rest(File), C.Rest);
    }
  }
}

// The form without a channel reads the current input; a wrong name costs only its own characters,
// so reading goes on after it.
TEST_F(Enumeration_Input, SuccessiveGetsFromTheCurrentInput) {
  for (Source Kind : {Regular, Pipe}) {
    SCOPED_TRACE(Kind == Regular ? "disk file" : "pipe");
    Set_Input(Open_On(Kind, "apple kiwi\n\tberry\n\n  MANGO"));
    std::vector<std::string> Seen;
    // Bounded, so a Get that consumed nothing fails the test instead of looping.
    for (int Reads = 0; Reads < 8; ++Reads) {
      Fruit Item = Fruit::Plum;
      try {
        Fruit_IO.Get(Item);
        Seen.push_back(Image_Of(Fruit_IO, Item));
      } catch (const Exception_Occurrence& X) {
        Seen.push_back(Describe(X));
        // End_Error breaks out before the position is appended, so the last expected entry has
        // none.
        if (Exception_Identity(X) == End_Error) break;
      }
      Seen.back() += " " + std::to_string(Current_Input()->Line) + ":" + std::to_string(Current_Input()->Col);
    }
    const std::vector<std::string> Expected = {"APPLE 1:6", Fruit_Channel + " 1:11", "BERRY 2:7", "MANGO 4:8",
                                               End + "a-textio:409"};
    EXPECT_EQ(Seen, Expected);
  }
}

// A null channel gives Status_Error and an output channel Mode_Error, each before any byte is
// read.
TEST_F(Enumeration_Input, ChannelsThatCannotBeReadRaiseTheirOwnErrorsAndReadNothing) {
  Fruit Item = Fruit::Berry;
  EXPECT_OCCURRENCE(Fruit_IO.Get(nullptr, Item), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Fruit_IO.Get(Standard_Out, Item), Mode_Error, "s-fileio:176");

  // The current input closed: no channel.
  Set_Input(Open_On(Regular, "apple"));
  // Closing the channel that is the current input makes Get without a channel raise Status_Error.
  Close(Channels.back());
  EXPECT_OCCURRENCE(Fruit_IO.Get(Item), Status_Error, "s-fileio:174");

  // Every read fails.
  std::FILE* Failing = testing::Pipe_Holding("apple");
  Channels.emplace_back();
  Open(Channels.back(), In_File, Failing, "failing");
  // Puts a write-only file on the pipe's descriptor, so the first read fails and Item keeps Berry.
  testing::Make_Reads_Fail(Failing);
  EXPECT_OCCURRENCE(Fruit_IO.Get(Channels.back(), Item), Device_Error, "a-textio:778");
  EXPECT_EQ(Item, Fruit::Berry);
}

struct String_Case {
  const char* Name;
  std::string From;
  Positive First;
  std::string Result;  // the value's image, or identity and message
  Positive Last;       // when Result is a value
};

// Last starts at -7, an index no Get gives, and the source is copied first, so the test can show
// that a failed Get changes neither Item, Last nor the string.
template <class Enum>
void Check_String_Gets(const Enumeration_IO<Enum>& IO, Enum Before, const std::vector<String_Case>& Cases) {
  for (const String_Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Copy = C.From;
    Enum Item = Before;
    Positive Last = -7;
    std::string Result;
    try {
      IO.Get(std::string_view(C.From), Item, Last, C.First);
      Result = Image_Of(IO, Item);
      EXPECT_EQ(Last, C.Last);
    } catch (const Exception_Occurrence& X) {
      Result = Describe(X);
      EXPECT_EQ(Item, Before);
      EXPECT_EQ(Last, -7);
    }
    EXPECT_EQ(Result, C.Result);
    EXPECT_EQ(C.From, Copy);
  }
}

TEST(Enumeration_String_Input, GetFromAStringGivesTheValueAndTheLastIndex) {
  // First is the index of the string's first character: " apple pie" from 11 puts apple at 12 to
  // 16, so Last is 16. "apple" from INT_MAX - 4 ends at INT_MAX; from INT_MAX - 3 its last index
  // would pass INT_MAX, so it raises Constraint_Error, as First 0 does. Quote cases fail at
  // different points of the character-literal scan, each with its own message, while a closed
  // literal fails with the instance's string message.
  Check_String_Gets(
      Fruit_IO, Fruit::Peach,
      {
          {"blank first", " apple pie", 1, "APPLE", 6},
          {"index space from 11", " apple pie", 11, "APPLE", 16},
          {"tab first", "\tapple", 1, "APPLE", 6},
          {"mixed case, blanks after", "MaNgO  ", 1, "MANGO", 5},
          {"NUL ends the name", std::string("plum\0x", 6), 1, "PLUM", 4},
          {"ends at the highest index", "apple", INT_MAX - 4, "APPLE", INT_MAX},
          {"line feed first", "\napple", 1, Data + "a-tienau:239", 0},
          {"digit first", "7up", 1, Data + "a-tienau:239", 0},
          {"empty", "", 1, End + "a-tigeau:452", 0},
          {"blanks only", "   ", 1, End + "a-tigeau:452", 0},
          {"nothing is shortened", "apricots", 1, Fruit_String, 0},
          {"long word ending like apricot", "aprico" + std::string(5000, 'x') + "t", 1, Fruit_String, 0},
          {"two underscores", "apple__x", 1, Fruit_String, 0},
          {"0xFF", "\xff", 1, Fruit_String, 0},
          {"one quote", "'", 1, Data + "a-tienau:210", 0},
          {"quote and letter", "'a", 1, Data + "a-tienau:219", 0},
          {"quote, two letters", "'ab", 1, Data + "a-tienau:229", 0},
          {"quote, control code", "'\n'", 1, Data + "a-tienau:229", 0},
          {"quote, DEL", " '\x7f'", 1, Data + "a-tienau:229", 0},
          {"closed character literal", "'a'", 1, Fruit_String, 0},
          {"first index 0", "apple", 0, Constraint + "a-tienio range check failed", 0},
          {"past the highest index", "apple", INT_MAX - 3, Constraint + "a-tienio range check failed", 0},
      });
  // "Y740,LTD" stops at the comma, so Last is 4; a wrong name gives this instance's own message.
  Check_String_Gets(Car_IO, Cars::GTO,
                    {
                        {"cars", "z240z", 1, "Z240Z", 5},
                        {"cars, comma after", "Y740,LTD", 1, "Y740", 4},
                        {"cars, too long", "z240zz", 1, Data + "a-tienio:86 instantiated at orvane:25", 0},
                    });
  // " true " from 5 covers indices 5 to 10, with true at 6 to 9.
  Check_String_Gets(Boolean_IO, false,
                    {
                        {"boolean", " true ", 5, "TRUE", 9},
                        {"boolean, wrong", "yes", 1, Data + "a-tienio:86 instantiated at orvane:26", 0},
                    });
}

// The scanner's bounds, which a failed Get does not show.
TEST(Enumeration_String_Input, ScanFindsTheIdentifierAsAChannelWouldRead) {
  struct Case {
    std::string From;
    std::size_t Start, Stop;
  };
  // Start and Stop are zero-based and inclusive, and both are written, since they start at 99.
  // "apple__x" gives 0 to 5: one trailing underscore is kept and the second ends the scan. "'a'b"
  // ends at the closing quote, index 2. Latin-1 letters count as letters, and "!" ends the scan.
  const std::vector<Case> Cases = {
      {"apple__x", 0, 5}, {"  a_b_", 2, 5}, {"x1_2 y", 0, 3},
      {"'a'b", 0, 2},     {"\t'''", 1, 3},  {"\xe9t\xe9!", 0, 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.From);
    std::size_t Start = 99, Stop = 99;
    Enumeration_Aux::Scan_Enum_Lit(C.From, Start, Stop);
    EXPECT_EQ(Start, C.Start);
    EXPECT_EQ(Stop, C.Stop);
  }
}

// Every character taken counts, in Col and in the result; only those that fit are stored.
TEST_F(Enumeration_Input, StoreCharCountsEveryCharacterAndStoresWhatFits) {
  const File_Type File = Open_On(Regular, "");
  char Buf[3] = {'-', '-', '-'};
  int Ptr = 0;
  // Five characters into a two-slot span store "AB" and leave the third slot untouched; Ptr ends
  // at 5 and Col at 6 from 1.
  for (char Ch : std::string("ABCDE")) Ptr = Generic_Aux::Store_Char(File, Ch, std::span(Buf, 2), Ptr);
  EXPECT_EQ(Ptr, 5);
  EXPECT_EQ(std::string(Buf, 3), "AB-");
  EXPECT_EQ(File->Col, 6);

  Ptr = 0;
  // An empty span stores nothing but still counts: Ptr 3, Col 9.
  for (char Ch : std::string("XYZ")) Ptr = Generic_Aux::Store_Char(File, Ch, std::span<char>(), Ptr);
  EXPECT_EQ(Ptr, 3);
  EXPECT_EQ(File->Col, 9);
  // At INT_MAX the pointer stays at INT_MAX instead of wrapping.
  EXPECT_EQ(Generic_Aux::Store_Char(File, 'X', std::span(Buf, 2), INT_MAX), INT_MAX);
}

// The literal reader's count against the buffer it fills: the caller tells a literal that did not
// fit by the count alone.
TEST_F(Enumeration_Input, GetEnumLitCountsTheWholeLiteralAndKeepsItsFirstCharacters) {
  struct Case {
    std::string Bytes;
    std::size_t Size;
    int Length;
    std::string Stored;
  };
  // Letters are stored upper-cased. "apricoxt" into seven slots returns 8, one more than it
  // stored, which is how the caller knows it did not fit. "a_b__c" stops at the second underscore
  // with 4 taken, a digit first takes nothing (0), and a zero-size buffer still counts all of
  // "xyz".
  const std::vector<Case> Cases = {
      {"plum ", 7, 4, "PLUM"}, {"apricot", 7, 7, "APRICOT"}, {"apricoxt", 7, 8, "APRICOX"},
      {"a_b__c", 2, 4, "A_"},  {"'a'", 2, 3, "'a"},          {"7", 7, 0, ""},
      {"xyz", 0, 3, ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Bytes);
    const File_Type File = Open_On(Pipe, C.Bytes);
    std::string Buf(C.Size, '-');
    const int Length = Enumeration_Aux::Get_Enum_Lit(File, std::span(Buf.data(), Buf.size()));
    EXPECT_EQ(Length, C.Length);
    // Length can exceed Size, so only the stored part is compared.
    EXPECT_EQ(Buf.substr(0, std::min<std::size_t>(static_cast<std::size_t>(Length), C.Size)), C.Stored);
  }
}

// An instance made without a conversion can still write, and refuses to read.
TEST_F(Enumeration_Input, AnInstanceWithoutAConversionRefusesToRead) {
  const Enumeration_IO<Fruit> Write_Only(
      7, [](Fruit) { return std::string_view("X"); }, nullptr, "m1", "m2");
  Fruit Item = Fruit::Plum;
  Positive Last = 3;
  EXPECT_OCCURRENCE(Write_Only.Get(Open_On(Regular, "apple"), Item), Program_Error, "a-tienio explicit raise");
  EXPECT_OCCURRENCE(Write_Only.Get("apple", Item, Last), Program_Error, "a-tienio explicit raise");
  // The refused reads leave Item and Last as they were.
  EXPECT_EQ(Item, Fruit::Plum);
  EXPECT_EQ(Last, 3);
  // A width of 256 is refused when the instance is made.
  EXPECT_OCCURRENCE((Enumeration_IO<Fruit>(256, nullptr, nullptr, "m1", "m2")), Constraint_Error,
                    "a-tienio range check failed");
}

// Conversions of the other kinds, over Fruit's table.
std::string_view Fruit_Image(Fruit F) {
  return Image_Enumeration_8(static_cast<int>(F), Fruit_Names, Fruit_Starts);
}
Fruit Raising_Value(std::string_view Text) {
  // A conversion that raises for a wrong name instead of returning an empty optional.
  return static_cast<Fruit>(Value_Enumeration_8(Fruit_Names, Fruit_Starts, 6, Text));
}
std::optional<Fruit> Refusing_Lookup(std::string_view Text) {
  // A start table other than Fruit's, which the lookup refuses; an empty result would still map to
  // value 0.
  const std::uint8_t Past_Names[] = {1, 200};
  return static_cast<Fruit>(Find_Enumeration_8(Fruit_Names, Past_Names, 0, Text).value_or(0));
}
// Never returns: every call raises Use_Error.
std::optional<Fruit> Failing_Lookup(std::string_view) { Raise_Exception(Use_Error, "lookup"); }

// A conversion that raises Constraint_Error for a wrong name reads as the driver's lookups do; a
// Constraint_Error of a lookup (a table it refuses) is a Data_Error too, and any other error passes.
TEST_F(Enumeration_Input, EveryKindOfConversionReadsTheSame) {
  const Enumeration_IO<Fruit> Raising(7, Fruit_Image, Raising_Value, "channel", "string");
  const Enumeration_IO<Fruit> Refusing(7, Fruit_Image, Refusing_Lookup, "channel", "string");
  const Enumeration_IO<Fruit> Failing(7, Fruit_Image, Failing_Lookup, "channel", "string");
  struct Case {
    const Enumeration_IO<Fruit>* IO;
    std::string Text, Channel_Result, String_Result;
  };
  // "7" shows the two forms part: the channel form fails with the instance's channel message,
  // while the string scan refuses a digit first with a message of its own. Use_Error from the
  // lookup passes through both forms unchanged.
  const std::vector<Case> Cases = {
      {&Raising, "cherry", "CHERRY", "CHERRY"},
      {&Raising, "kiwi", Data + "channel", Data + "string"},
      {&Raising, "apricots", Data + "channel", Data + "string"},
      {&Raising, "7", Data + "channel", Data + "a-tienau:239"},
      {&Refusing, "apple", Data + "channel", Data + "string"},
      {&Failing, "apple", "ZUN.IO_EXCEPTIONS.USE_ERROR lookup", "ZUN.IO_EXCEPTIONS.USE_ERROR lookup"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    // A fresh pipe per case, holding only the text.
    EXPECT_EQ(Get_From(*C.IO, Open_On(Pipe, C.Text), Fruit::Plum), C.Channel_Result);
    Fruit Item = Fruit::Plum;
    Positive Last = 0;
    std::string Result;
    try {
      C.IO->Get(C.Text, Item, Last);
      Result = Image_Of(*C.IO, Item);
    } catch (const Exception_Occurrence& X) {
      Result = Describe(X);
    }
    EXPECT_EQ(Result, C.String_Result);
  }
}

}  // namespace
}  // namespace orvane
