// Enumeration output: images from name tables, the padded image on a channel or on the current
// output, the image in a string, letter case and the line-length rules.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "driver/orvane.hpp"
#include "orvane/names/characters.hpp"
#include "orvane/names/images.hpp"
#include "orvane/textio/enumeration_aux.hpp"
#include "orvane/textio/enumeration_io.hpp"
#include "orvane/textio/generic_aux.hpp"
#include "orvane/textio/output.hpp"
#include "support/files.hpp"
#include "support/occurrence.hpp"
#include "support/streams.hpp"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

using namespace orvane;

// An enumeration with a quoted-character literal, as a character type has.
enum class Glyph : std::uint8_t { Quote_A, Zed };
// Each literal's image runs from its start to one before the next start, counting from 1, so
// Starts has one entry more than there are literals. For example, Quote_A spans positions 1 to 3,
// "'A'", and Zed spans 4 to 6, "ZED".
constexpr std::string_view Glyph_Names = "'A'ZED";
constexpr std::uint8_t Glyph_Starts[] = {1, 4, 7};
std::string_view Glyph_Image(Glyph G) {
  return Image_Enumeration_8(static_cast<int>(G), Glyph_Names, Glyph_Starts);
}
Enumeration_IO<Glyph> Glyph_IO(3, Glyph_Image, nullptr, "glyph:1", "glyph:2");

class Enumeration_Output_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the standard channels, so a test that changed the current output or input starts from
    // the same channels as every other test.
    Open_Standard_Channels();
    Path = orvane::testing::New_File("orvane_enum_");
    // The stream is opened in binary mode so that Written compares exactly the bytes the channel
    // wrote.
    std::FILE* Stream = std::fopen(Path.c_str(), "wb");  // the bytes as written, on every platform
    ASSERT_NE(Stream, nullptr);
    Open(File, Append_File, Stream);  // no empty line of its own at the close
  }
  // Fruit_IO is a shared file-scope instance. Tests change its defaults, so they are put back
  // here; otherwise a later test would pad to 8 columns in lower case.
  void TearDown() override {
    Fruit_IO.Default_Width = 0;
    Fruit_IO.Default_Setting = Upper_Case;
    // The check covers a SetUp whose fopen assertion failed before File was opened.
    if (File != nullptr) Close(File);
    Open_Standard_Channels();
    std::remove(Path.c_str());
  }
  // Flushing first is needed, because bytes still held in the channel's buffer would be missing
  // from the file that is read back.
  std::string Written() {
    Flush(File);
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    return Bytes.str();
  }

  std::string Path;
  File_Type File = nullptr;
};

TEST(Enumeration_Images, EveryLiteralOfTheDriversTables) {
  const char* Fruits[] = {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"};
  for (int P = 0; P < 7; ++P) EXPECT_EQ(Image_Enumeration_8(P, Fruit_Names, Fruit_Starts), Fruits[P]);
  const char* Car_Names[] = {"GTO", "LTD", "Z240Z", "XKE", "RX7", "Y740"};
  for (int P = 0; P < 6; ++P) EXPECT_EQ(Image_Enumeration_8(P, Cars_Names, Cars_Starts), Car_Names[P]);
  EXPECT_EQ(Image_Boolean(true), "TRUE");
  EXPECT_EQ(Image_Boolean(false), "FALSE");
}

TEST(Enumeration_Images, WiderIndexTablesGiveTheSameImages) {
  // Names long enough that the starts need 16 bits.
  const std::string Names = std::string(300, '.') + "LONGNAME" + "X";
  // LONGNAME sits at positions 301 to 308 and "X" at 309. Position 0 spans 1 to 300, which is why
  // its size is 300.
  const std::uint16_t Starts_16[] = {1, 301, 309, 310};
  const std::int32_t Starts_32[] = {1, 301, 309, 310};
  EXPECT_EQ(Image_Enumeration_16(1, Names, Starts_16), "LONGNAME");
  EXPECT_EQ(Image_Enumeration_32(1, Names, Starts_32), "LONGNAME");
  EXPECT_EQ(Image_Enumeration_16(2, Names, Starts_16), "X");
  EXPECT_EQ(Image_Enumeration_32(0, Names, Starts_32).size(), 300u);
  // The 8-bit reading is unsigned: a start of 200 is 200.
  const std::string Names_8 = std::string(199, '.') + "HIGH";
  // Read as a signed byte, 200 would become negative. Here "HIGH" runs from 200 to 203.
  const std::uint8_t Starts_8[] = {1, 200, 204};
  EXPECT_EQ(Image_Enumeration_8(1, Names_8, Starts_8), "HIGH");
  // Empty when the next start is not past the first.
  const std::uint8_t Flat[] = {3, 3, 1};
  EXPECT_EQ(Image_Enumeration_8(0, "ABCD", Flat), "");
  EXPECT_EQ(Image_Enumeration_8(1, "ABCD", Flat), "");
}

TEST(Enumeration_Images, PositionsOutsideTheTableRaiseInsteadOfReadingPastIt) {
  EXPECT_OCCURRENCE((void)Image_Enumeration_8(7, Fruit_Names, Fruit_Starts), Constraint_Error,
                    "a-tienio invalid data");
  EXPECT_OCCURRENCE((void)Image_Enumeration_8(-1, Fruit_Names, Fruit_Starts), Constraint_Error,
                    "a-tienio invalid data");
  // The end, 9 minus 1, lies past the three characters of "ABC", so the call raises
  // Constraint_Error instead of reading past the names.
  const std::uint8_t Beyond[] = {1, 9};
  EXPECT_OCCURRENCE((void)Image_Enumeration_8(0, "ABC", Beyond), Constraint_Error, "a-tienio invalid data");
}

TEST(Lower_Case_Map, ChangesExactlyTheUpperCaseLetters) {
  int Changed = 0;
  for (int C = 0; C < 256; ++C) {
    SCOPED_TRACE(C);
    // The Latin-1 capitals are 0xC0 to 0xD6 and 0xD8 to 0xDE, skipping 0xD7. Each capital maps to
    // the code 0x20 above it.
    const bool Upper = (C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xD6) || (C >= 0xD8 && C <= 0xDE);
    EXPECT_EQ(Lower_Case_Map[C], Upper ? C + 0x20 : C);
    Changed += Lower_Case_Map[C] != C;
  }
  EXPECT_EQ(Changed, 26 + 23 + 7);
  EXPECT_EQ(Lower_Case_Map[0xD7], 0xD7);  // multiplication sign
  EXPECT_EQ(Lower_Case_Map[0xDF], 0xDF);  // sharp s
}

TEST_F(Enumeration_Output_Test, PaddedImageOnAChannel) {
  struct Case {
    const char* Name;
    void (*Call)(File_Type);
    std::string Bytes;
  };
  const Case Cases[] = {
      {"width 10", [](File_Type F) { Fruit_IO.Put(F, Fruit::Apple, 10); }, "APPLE     "},
      {"defaults", [](File_Type F) { Boolean_IO.Put(F, true); }, "TRUE"},
      {"width below the image neither pads nor cuts", [](File_Type F) { Boolean_IO.Put(F, false, 3); }, "FALSE"},
      {"width equal to the image", [](File_Type F) { Car_IO.Put(F, Cars::Z240Z, 5); }, "Z240Z"},
      {"lower case", [](File_Type F) { Fruit_IO.Put(F, Fruit::Apricot, 0, Lower_Case); }, "apricot"},
      {"lower case keeps digits", [](File_Type F) { Car_IO.Put(F, Cars::Z240Z, 7, Lower_Case); }, "z240z  "},
      {"upper case", [](File_Type F) { Car_IO.Put(F, Cars::RX7, 4, Upper_Case); }, "RX7 "},
      {"quoted character stays as it is", [](File_Type F) { Glyph_IO.Put(F, Glyph::Quote_A, 4, Lower_Case); },
       "'A' "},
      {"other literal of that type", [](File_Type F) { Glyph_IO.Put(F, Glyph::Zed, 0, Lower_Case); }, "zed"},
      {"widest field", [](File_Type F) { Boolean_IO.Put(F, true, 255); }, "TRUE" + std::string(251, ' ')},
  };
  // Every case writes to the same file, so the expected bytes and column accumulate. For example,
  // after "APPLE     " the column is 1 + 10 = 11.
  Count Expected_Col = 1;
  std::string Expected;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Call(File);
    Expected += C.Bytes;
    Expected_Col += static_cast<Count>(C.Bytes.size());
    EXPECT_EQ(Written(), Expected);
    EXPECT_EQ(Col(File), Expected_Col);
  }
}

TEST_F(Enumeration_Output_Test, LatinOneLettersAreLowerCased) {
  // Only the letters in Lower_Case_Map change. 0xD7, 0xDF, '@' and '[' lie just outside the
  // capital ranges and stay as they are.
  Enumeration_Aux::Put(File,
                       "\xC0\xD6\xD7\xD8\xDE\xDF"
                       "AZ@[",
                       0, Lower_Case);
  EXPECT_EQ(Written(),
            "\xE0\xF6\xD7\xF8\xFE\xDF"
            "az@[");
  // Upper_Case writes the image unchanged; it does not raise the case of anything.
  Enumeration_Aux::Put(File, "\xC0", 0, Upper_Case);
  EXPECT_EQ(Written(),
            "\xE0\xF6\xD7\xF8\xFE\xDF"
            "az@["
            "\xC0");
}

TEST_F(Enumeration_Output_Test, InstanceDefaultsAtTheMomentOfTheCall) {
  // The forms without a channel now write to File, so every Put below lands in the same file.
  Set_Output(File);
  Fruit_IO.Put(Fruit::Plum);
  Fruit_IO.Default_Width = 8;
  Fruit_IO.Default_Setting = Lower_Case;
  Fruit_IO.Put(Fruit::Plum);
  Fruit_IO.Put(File, Fruit::Peach, 6);  // the setting still from the default
  Car_IO.Put(Cars::GTO);                // another instance keeps its own
  Fruit_IO.Put(Fruit::Mango, 0, Upper_Case);
  // The output is built as follows: PLUM at width 0, then "plum" padded to 8, then "peach" padded
  // to 6 in the default lower case, then GTO from Car_IO's own defaults, then MANGO. That is 4 + 8
  // + 6 + 3 + 5 = 26 bytes, so the column is 27.
  EXPECT_EQ(Written(), "PLUMplum    peach GTOMANGO");
  EXPECT_EQ(Col(File), 27);
  // Nothing went to standard output: it is still at column 1.
  EXPECT_EQ(Col(Standard_Out), 1);
}

// The image goes on a new line when its last column would pass the line length. Padding blanks are
// placed one by one and may wrap on their own. For example, with a length of 10 and "1234567"
// already written, the column is 8; CHERRY would end at 13, so a new line comes first and the
// column after it is 7.
TEST_F(Enumeration_Output_Test, BoundedLines) {
  struct Case {
    const char* Name;
    Count Line_Length;
    const char* Before;  // written first, to place the column
    void (*Call)(File_Type);
    std::string Bytes;
    Count Line, Col;
  };
  const Case Cases[] = {
      {"does not fit: a new line first", 10, "1234567", [](File_Type F) { Fruit_IO.Put(F, Fruit::Cherry); },
       "1234567\nCHERRY", 2, 7},
      {"ends on the last column", 10, "12345", [](File_Type F) { Fruit_IO.Put(F, Fruit::Apple); }, "12345APPLE", 1,
       11},
      {"one column short", 10, "123456", [](File_Type F) { Fruit_IO.Put(F, Fruit::Apple); }, "123456\nAPPLE", 2,
       6},
      {"blanks that do not fit go to the next line", 10, "",
       [](File_Type F) { Fruit_IO.Put(F, Fruit::Apple, 12); }, "APPLE     \n  ", 2, 3},
      {"only the image is tested, not the width", 7, "", [](File_Type F) { Fruit_IO.Put(F, Fruit::Apricot, 9); },
       "APRICOT\n  ", 2, 3},
      {"lower case on a bounded line", 9, "1234",
       [](File_Type F) { Fruit_IO.Put(F, Fruit::Mango, 0, Lower_Case); }, "1234mango", 1, 10},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TearDown();
    SetUp();
    Set_Line_Length(File, C.Line_Length);
    Put(File, C.Before);
    C.Call(File);
    EXPECT_EQ(Written(), C.Bytes);
    EXPECT_EQ(Line(File), C.Line);
    EXPECT_EQ(Col(File), C.Col);
  }
}

TEST_F(Enumeration_Output_Test, ImageLongerThanTheLineWritesNothing) {
  // Writing "ab" on a line of length 5 leaves the column at 3.
  Set_Line_Length(File, 5);
  Put(File, "ab");
  // APRICOT has 7 characters, more than the line length of 5, so it can never fit. It raises
  // Layout_Error and writes nothing, not even a new line.
  EXPECT_OCCURRENCE(Fruit_IO.Put(File, Fruit::Apricot), Layout_Error, "a-tigeau:83");
  EXPECT_OCCURRENCE(Fruit_IO.Put(File, Fruit::Cherry, 0, Lower_Case), Layout_Error, "a-tigeau:83");
  EXPECT_OCCURRENCE(Generic_Aux::Check_On_One_Line(File, 6), Layout_Error, "a-tigeau:83");
  EXPECT_EQ(Written(), "ab");
  EXPECT_EQ(Col(File), 3);
  EXPECT_EQ(Line(File), 1);
  // The earlier failures left the column at 3. APPLE needs all 5 columns, so a new line comes
  // first.
  Fruit_IO.Put(File, Fruit::Apple);  // exactly the line length: on a line of its own
  EXPECT_EQ(Written(), "ab\nAPPLE");
}

TEST_F(Enumeration_Output_Test, ChecksOnTheChannel) {
  File_Type Null = nullptr;
  // A null channel raises Status_Error, and the input channel Standard_In raises Mode_Error. The
  // checks come before any image is written.
  EXPECT_OCCURRENCE(Fruit_IO.Put(Null, Fruit::Apple), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE(Fruit_IO.Put(Standard_In, Fruit::Apple, 10), Mode_Error, "s-fileio:189");
  EXPECT_OCCURRENCE(Generic_Aux::Put_Item(Null, "X"), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE(Generic_Aux::Check_On_One_Line(Standard_In, 1), Mode_Error, "s-fileio:189");
  // The empty string too is checked.
  EXPECT_OCCURRENCE(Enumeration_Aux::Put(Null, "", 0, Upper_Case), Status_Error, "s-fileio:187");
  // With no current output, the form without a channel has nothing to write to and raises
  // Status_Error.
  Current_Out = nullptr;
  EXPECT_OCCURRENCE(Boolean_IO.Put(true), Status_Error, "s-fileio:187");
}

TEST_F(Enumeration_Output_Test, FailureWhileWritingBlanksLeavesTheImage) {
#if !defined(_WIN32)  // Windows has no file-size limit to stop a file part-way
  // The file is unbuffered, so each byte meets the 6-byte size limit as it is written rather than
  // at a later flush.
  Make_Unbuffered(File);
  rlimit Old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  // SIGXFSZ is ignored so that an oversized write fails with an error instead of ending the test
  // process.
  const auto Old_Handler = signal(SIGXFSZ, SIG_IGN);
  rlimit Limited = Old;
  Limited.rlim_cur = 6;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limited), 0);
  EXPECT_OCCURRENCE(Fruit_IO.Put(File, Fruit::Apple, 10), Device_Error, "a-textio:1052");
  setrlimit(RLIMIT_FSIZE, &Old);
  signal(SIGXFSZ, Old_Handler);
  // APPLE takes bytes 1 to 5 and the first blank takes byte 6; the second blank fails. Col counts
  // what went out: 1 + 6 = 7.
  EXPECT_EQ(Written(), "APPLE ");
  EXPECT_EQ(Col(File), 7);
#endif

  // A failed image write leaves Col; on the failing device nothing goes out at all.
  std::FILE* Full = orvane::testing::Failing_Stream("a");
  ASSERT_NE(Full, nullptr);
  File_Type Device = nullptr;
  Open(Device, Append_File, Full);
  Make_Unbuffered(Device);
  // The image write itself fails here, so Col stays at 1.
  EXPECT_OCCURRENCE(Fruit_IO.Put(Device, Fruit::Apple, 10), Device_Error, "s-fileio:1083");
  EXPECT_EQ(Col(Device), 1);
  // With a bounded line, the same failure is reported from another place, and Col is still 1.
  Set_Line_Length(Device, 20);
  EXPECT_OCCURRENCE(Fruit_IO.Put(Device, Fruit::Apple, 10), Device_Error, "a-textio:1052");
  EXPECT_EQ(Col(Device), 1);
  Close(Device);
}

TEST(Enumeration_Output_String, FillsTheTarget) {
  struct Case {
    const char* Name;
    std::size_t Length;
    void (*Call)(std::span<char>);
    std::string Result;
  };
  const Case Cases[] = {
      {"padded", 8, [](std::span<char> To) { Fruit_IO.Put(To, Fruit::Plum); }, "PLUM    "},
      {"exact, lower case", 4, [](std::span<char> To) { Fruit_IO.Put(To, Fruit::Plum, Lower_Case); }, "plum"},
      {"truth value", 6, [](std::span<char> To) { Boolean_IO.Put(To, false); }, "FALSE "},
      {"cars, lower case", 6, [](std::span<char> To) { Car_IO.Put(To, Cars::Y740, Lower_Case); }, "y740  "},
      {"quoted character", 5, [](std::span<char> To) { Glyph_IO.Put(To, Glyph::Quote_A, Lower_Case); }, "'A'  "},
      {"empty image, empty target", 0, [](std::span<char> To) { Enumeration_Aux::Puts(To, "", Lower_Case); }, ""},
      {"empty image", 2, [](std::span<char> To) { Enumeration_Aux::Puts(To, "", Upper_Case); }, "  "},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The target is filled with '#' first, so any position the Put leaves unwritten would show in
    // the comparison.
    std::string Target(C.Length, '#');
    C.Call(Target);
    EXPECT_EQ(Target, C.Result);
  }

  // This test has no fixture TearDown, so the shared default is put back right after the call.
  Fruit_IO.Default_Setting = Lower_Case;
  std::string Target(6, '#');
  Fruit_IO.Put(Target, Fruit::Berry);
  Fruit_IO.Default_Setting = Upper_Case;
  EXPECT_EQ(Target, "berry ");
}

TEST(Enumeration_Output_String, TooShortATargetIsLeftUnchanged) {
  std::string Target = "xyz";
  // CHERRY (6) and PLUM (4) are both longer than the 3-character target. Each call raises
  // Layout_Error before writing, which leaves "xyz" intact.
  EXPECT_OCCURRENCE(Fruit_IO.Put(Target, Fruit::Cherry), Layout_Error, "a-tienau:165");
  EXPECT_OCCURRENCE(Fruit_IO.Put(Target, Fruit::Plum, Lower_Case), Layout_Error, "a-tienau:165");
  EXPECT_EQ(Target, "xyz");
  std::string Empty;
  // A target of length 0 cannot hold even "TRUE".
  EXPECT_OCCURRENCE(Boolean_IO.Put(Empty, true), Layout_Error, "a-tienau:165");
}

}  // namespace
