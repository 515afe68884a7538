// Reading text channels opened on real regular files, real pipes, a terminal and streams whose reads
// fail.
#include "orvane/textio/input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "orvane/textio/output.hpp"
#include "orvane/textio/output.hpp"
#include "support/occurrence.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"
#include "support/terminal.hpp"

#ifndef _WIN32
#include <sys/ioctl.h>

#include <chrono>
#include <thread>
#endif

namespace orvane {

using testing::Pipe_Holding;
using testing::Rest;
using testing::Temporary_File_Holding;
namespace {

enum Source { Regular = 1, Pipe = 2, Both = Regular | Pipe };

enum State { Aligned, Past_LM, Past_PM, Broken };
void PrintTo(State S, std::ostream* Out) {
  static const char* const Names[] = {"Aligned", "Past_LM", "Past_PM", "Broken (PM without LM)"};
  *Out << Names[S];
}
State State_Of(File_Type File) {
  if (!File->Before_LM) return File->Before_LM_PM ? Broken : Aligned;
  return File->Before_LM_PM ? Past_PM : Past_LM;
}

enum Op {
  Getc_Op,
  Nextc_Op,
  Get_Op,
  Look_Ahead_Op,
  EOL,
  EOP,
  EOF_Op,
  Skip_Line_Op,
  Skip_Page_Op,
  Get_Line_Op,         // into a buffer of Spacing characters
  Get_Line_String_Op,  // the form that gives a string
  Get_Line_Into_Op,    // the form that fills a string, one string kept for every call
};

std::string Code(int C) {
  if (C == EOF_Char()) return "EOF";
  return C > ' ' && C < 127 ? std::string(1, static_cast<char>(C)) : "#" + std::to_string(C);
}
std::string Code(char C) { return Code(static_cast<int>(static_cast<unsigned char>(C))); }
std::string Truth(bool B) { return B ? "T" : "F"; }
// A line got, in brackets, so an empty one shows.
std::string Line_Text(std::string_view Line) {
  std::string Text = "[";
  for (char C : Line) Text += Code(C);
  return Text + "]";
}

// What one operation gives, as text: a character, "T"/"F", "" for the skips, a line in brackets, or
// the identity and message of the occurrence it raised. Via_Current uses the forms without a channel.
std::string Perform(Op Do, File_Type File, Positive_Count Spacing, bool Via_Current) {
  try {
    char Item = 'Z';
    bool Eol = false;
    switch (Do) {
      case Getc_Op: return Code(Getc(File));
      case Nextc_Op: return Code(Nextc(File));
      case Get_Op: Via_Current ? Get(Item) : Get(File, Item); return Code(Item);
      case Look_Ahead_Op:
        Via_Current ? Look_Ahead(Item, Eol) : Look_Ahead(File, Item, Eol);
        return Code(Item) + " " + Truth(Eol);
      case EOL: return Truth(Via_Current ? End_Of_Line() : End_Of_Line(File));
      case EOP: return Truth(Via_Current ? End_Of_Page() : End_Of_Page(File));
      case EOF_Op: return Truth(Via_Current ? End_Of_File() : End_Of_File(File));
      case Skip_Line_Op: Via_Current ? Skip_Line(Spacing) : Skip_Line(File, Spacing); return "";
      case Skip_Page_Op: Via_Current ? Skip_Page() : Skip_Page(File); return "";
      case Get_Line_Op: {
        std::string Buffer(static_cast<std::size_t>(Spacing) + 1, '*');  // one more, to see what is not written
        std::size_t Last = 99;
        const std::span<char> Item(Buffer.data(), static_cast<std::size_t>(Spacing));
        Via_Current ? Get_Line(Item, Last) : Get_Line(File, Item, Last);
        if (Buffer.back() != '*') return "written past the buffer";
        return Line_Text(Buffer.substr(0, Last));
      }
      case Get_Line_String_Op: return Line_Text(Via_Current ? Get_Line() : Get_Line(File));
      case Get_Line_Into_Op: {
        static std::string Kept;
        Via_Current ? Get_Line(Kept) : Get_Line(File, Kept);
        return Line_Text(Kept);
      }
    }
  } catch (const Exception_Occurrence& X) {
    return std::string(Exception_Name(X)) + " " + std::string(Exception_Message(X));
  }
  return "?";
}

const std::string End = "ZUN.IO_EXCEPTIONS.END_ERROR ";
const std::string No_Line = End + "textio-input: no line left to get";
const std::string Device = "ZUN.IO_EXCEPTIONS.DEVICE_ERROR ";

class Input : public ::testing::Test {
 protected:
  void SetUp() override { Open_Standard_Channels(); }
  void TearDown() override {
    for (File_Type& File : Channels)
      if (File != nullptr) Close(File);
  }

  // A channel on a stream holding Bytes. Regular: an unlinked temporary disk file. A Buffer_Size
  // other than 0 gives the stream a buffer of that many bytes.
  File_Type& Open_On(Source Kind, const std::string& Bytes, File_Mode Mode = In_File,
                     std::size_t Buffer_Size = 0) {
    std::FILE* Stream = Kind == Regular ? Temporary_File_Holding(Bytes, Mode) : Pipe_Holding(Bytes);
    if (Buffer_Size != 0) {
      Buffers.emplace_back(Buffer_Size);
      EXPECT_EQ(std::setvbuf(Stream, Buffers.back().data(), _IOFBF, Buffer_Size), 0);
    }
    Channels.emplace_back();
    Open(Channels.back(), Mode, Stream, Kind == Regular ? "regular" : "pipe");
    EXPECT_EQ(Channels.back()->Is_Regular_File, Kind == Regular);
    return Channels.back();
  }

  // A channel on a pipe whose every read fails.
  File_Type& Open_Failing() {
    std::FILE* Stream = Pipe_Holding("unread");
    Channels.emplace_back();
    Open(Channels.back(), In_File, Stream, "failing");
    testing::Make_Reads_Fail(Stream);
    return Channels.back();
  }

 private:
  std::deque<File_Type> Channels;         // a deque keeps the handles in place for Close to null them
  std::deque<std::vector<char>> Buffers;  // the streams' own buffers, alive until their close
};

struct Step {
  Op Do;
  std::string Result;
  Count Page, Line, Col;
  State After;
  Positive_Count Spacing = 1;  // the lines Skip_Line passes; the buffer length of Get_Line
};

struct Case {
  const char* Name;
  Source On;
  std::string Bytes;
  std::vector<Step> Steps;
  std::string Rest;  // the stream's bytes after the last step
};

// Each case runs on a fresh channel, once through the forms with a channel and once through the
// forms without one; every step is checked for its result, the counters and the input state.
TEST_F(Input, StepsGiveTheirResultsCountersAndState) {
  const std::vector<Case> Cases = {
      {"empty input, disk file",
       Regular,
       "",
       {{EOF_Op, "T", 1, 1, 1, Aligned},
        {EOL, "T", 1, 1, 1, Aligned},
        {EOP, "T", 1, 1, 1, Aligned},
        {Look_Ahead_Op, "#0 T", 1, 1, 1, Aligned},
        {Get_Op, End + "a-textio:409", 1, 1, 1, Aligned},
        {Skip_Line_Op, End + "a-textio:1596", 1, 1, 1, Aligned},
        {Skip_Page_Op, End + "a-textio:1683", 1, 1, 1, Aligned}},
       ""},
      {"empty input, pipe",
       Pipe,
       "",
       {{EOF_Op, "T", 1, 1, 1, Aligned},
        {EOL, "T", 1, 1, 1, Aligned},
        {EOP, "F", 1, 1, 1, Aligned},
        {Look_Ahead_Op, "#0 T", 1, 1, 1, Aligned},
        {Get_Op, End + "a-textio:409", 1, 1, 1, Aligned},
        {Skip_Line_Op, End + "a-textio:1596", 1, 1, 1, Aligned},
        {Skip_Page_Op, End + "a-textio:1683", 1, 1, 1, Aligned}},
       ""},
      {"characters and a line mark; the end tests consume nothing",
       Both,
       "ab\ncd\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Look_Ahead_Op, "b F", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOL, "T", 1, 1, 3, Aligned},
        {Look_Ahead_Op, "#0 T", 1, 1, 3, Aligned},
        {Get_Op, "c", 1, 2, 2, Aligned}},
       "d\n"},
      {"a run of line marks is passed in one Get",
       Both,
       "a\n\nb",
       {{Get_Op, "a", 1, 1, 2, Aligned}, {Get_Op, "b", 1, 3, 2, Aligned}},
       ""},
      {"code 13 and codes above 127 are ordinary characters",
       Both,
       "a\r\n\xff\xe9",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Look_Ahead_Op, "#13 F", 1, 1, 2, Aligned},
        {Get_Op, "#13", 1, 1, 3, Aligned},
        {EOL, "T", 1, 1, 3, Aligned},
        {Look_Ahead_Op, "#0 T", 1, 1, 3, Aligned},
        {Get_Op, "#255", 1, 2, 2, Aligned},
        {Getc_Op, "#233", 1, 2, 2, Aligned},
        {Getc_Op, "EOF", 1, 2, 2, Aligned}},
       ""},
      {"raw primitives count nothing and see every mark",
       Regular,
       "\f\nA",
       {{Nextc_Op, "#12", 1, 1, 1, Aligned},
        {Getc_Op, "#12", 1, 1, 1, Aligned},
        {Getc_Op, "#10", 1, 1, 1, Aligned},
        {Get_Op, "A", 1, 1, 2, Aligned},
        {Nextc_Op, "EOF", 1, 1, 2, Aligned}},
       ""},
      {"last line mark of a disk file: the end counts as a page mark",
       Regular,
       "ab\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOF_Op, "T", 1, 1, 3, Past_LM},
        {EOL, "T", 1, 1, 3, Past_LM},
        {EOP, "T", 1, 1, 3, Past_LM},
        {Look_Ahead_Op, "#0 T", 1, 1, 3, Past_LM},
        {Skip_Line_Op, "", 2, 1, 1, Aligned},
        {Skip_Line_Op, End + "a-textio:1596", 2, 1, 1, Aligned}},
       ""},
      {"Skip_Page past a pending last line mark",
       Regular,
       "ab\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOF_Op, "T", 1, 1, 3, Past_LM},
        {Skip_Page_Op, "", 2, 1, 1, Aligned},
        {Skip_Page_Op, End + "a-textio:1683", 2, 1, 1, Aligned}},
       ""},
      {"last line mark of a pipe: no page is counted",
       Pipe,
       "ab\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOF_Op, "T", 1, 1, 3, Past_LM},
        {EOP, "F", 1, 1, 3, Past_LM},
        {Skip_Line_Op, "", 1, 2, 1, Aligned},
        {Skip_Line_Op, End + "a-textio:1596", 1, 2, 1, Aligned}},
       ""},
      {"line mark then page mark on a disk file, then Get",
       Regular,
       "x\n\fy",
       {{Get_Op, "x", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_PM},
        {EOF_Op, "F", 1, 1, 2, Past_PM},
        {EOP, "T", 1, 1, 2, Past_PM},
        {EOL, "T", 1, 1, 2, Past_PM},
        {Look_Ahead_Op, "#0 T", 1, 1, 2, Past_PM},
        {Get_Op, "y", 2, 1, 2, Aligned}},
       ""},
      {"line mark then page mark on a disk file, then Skip_Line",
       Regular,
       "x\n\fy",
       {{Get_Op, "x", 1, 1, 2, Aligned}, {EOF_Op, "F", 1, 1, 2, Past_PM}, {Skip_Line_Op, "", 2, 1, 1, Aligned}},
       "y"},
      {"line mark then page mark on a disk file, then Skip_Page",
       Regular,
       "x\n\fy",
       {{Get_Op, "x", 1, 1, 2, Aligned}, {EOF_Op, "F", 1, 1, 2, Past_PM}, {Skip_Page_Op, "", 2, 1, 1, Aligned}},
       "y"},
      {"code 12 from a pipe is an ordinary character",
       Pipe,
       "x\n\fy",
       {{Get_Op, "x", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_LM},
        {EOP, "F", 1, 1, 2, Past_LM},
        {Get_Op, "#12", 1, 2, 2, Aligned},
        {EOP, "F", 1, 2, 2, Aligned},
        {Get_Op, "y", 1, 2, 3, Aligned}},
       ""},
      {"End_Of_Page looks past the line mark and leaves the page mark",
       Regular,
       "a\n\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {EOP, "T", 1, 1, 2, Past_LM},
        {Nextc_Op, "#12", 1, 1, 2, Past_LM},
        {EOF_Op, "F", 1, 1, 2, Past_PM},
        {Get_Op, "b", 2, 1, 2, Aligned}},
       ""},
      {"Get counts a line mark held by End_Of_Page, then the page mark",
       Regular,
       "a\n\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned}, {EOP, "T", 1, 1, 2, Past_LM}, {Get_Op, "b", 2, 1, 2, Aligned}},
       ""},
      {"Skip_Page drops a line mark held by End_Of_Page",
       Regular,
       "a\n\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned}, {EOP, "T", 1, 1, 2, Past_LM}, {Skip_Page_Op, "", 2, 1, 1, Aligned}},
       "b"},
      {"a held line mark followed by a character",
       Regular,
       "a\nb\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_LM},
        {EOP, "F", 1, 1, 2, Past_LM},
        {Skip_Line_Op, "", 1, 2, 1, Aligned}},
       "b\n"},
      {"two line marks are not the end of the input",
       Regular,
       "\n\n",
       {{EOF_Op, "F", 1, 1, 1, Past_LM}, {Get_Op, End + "a-textio:409", 1, 3, 1, Aligned}},
       ""},
      {"a page mark with no line mark before it",
       Regular,
       "a\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Look_Ahead_Op, "#0 T", 1, 1, 2, Aligned},
        {EOL, "F", 1, 1, 2, Aligned},
        {EOP, "F", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Aligned},
        {Get_Op, "b", 2, 1, 3, Aligned}},
       ""},
      {"the same code 12 from a pipe",
       Pipe,
       "a\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Look_Ahead_Op, "#12 F", 1, 1, 2, Aligned},
        {EOL, "F", 1, 1, 2, Aligned},
        {Get_Op, "#12", 1, 1, 3, Aligned}},
       "b"},
      {"Get passes a run of line and page marks", Regular, "\n\f\n\fz", {{Get_Op, "z", 3, 1, 2, Aligned}}, ""},
      {"the end of the input after held marks: Get keeps the counted marks",
       Regular,
       "\n\f",
       {{EOF_Op, "T", 1, 1, 1, Past_PM},
        {EOP, "T", 1, 1, 1, Past_PM},
        {Get_Op, End + "a-textio:409", 2, 1, 1, Aligned}},
       ""},
      {"a last line without a line mark, disk file", Regular, "ab", {{Skip_Line_Op, "", 2, 1, 1, Aligned}}, ""},
      {"a last line without a line mark, pipe", Pipe, "ab", {{Skip_Line_Op, "", 1, 2, 1, Aligned}}, ""},
      {"Skip_Line over more lines than there are",
       Regular,
       "a\nb\n",
       {{Skip_Line_Op, End + "a-textio:1596", 2, 1, 1, Aligned, 3}},
       ""},
      {"Skip_Line with 2 from a held page mark",
       Regular,
       "x\n\fy\nz",
       {{Get_Op, "x", 1, 1, 2, Aligned}, {EOF_Op, "F", 1, 1, 2, Past_PM}, {Skip_Line_Op, "", 2, 2, 1, Aligned, 2}},
       "z"},
      {"Skip_Line with 0 reads nothing",
       Both,
       "ab",
       {{Skip_Line_Op, "CONSTRAINT_ERROR a-textio:1572 explicit raise", 1, 1, 1, Aligned, 0}},
       "ab"},
      {"Skip_Page from inside a page, disk file",
       Regular,
       "ab\ncd\fef\n",
       {{Get_Op, "a", 1, 1, 2, Aligned}, {Skip_Page_Op, "", 2, 1, 1, Aligned}},
       "ef\n"},
      {"Skip_Page from a pipe runs to the end of the input",
       Pipe,
       "ab\ncd\fef\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Skip_Page_Op, "", 2, 1, 1, Aligned},
        {Skip_Page_Op, End + "a-textio:1683", 2, 1, 1, Aligned}},
       ""},
      // Get_Line reads a line as Get reads its characters and passes its end as Skip_Line does.
      {"Get_Line over the lines of a disk file",
       Regular,
       "ab\n\ncd\n",
       {{Get_Line_Op, "[ab]", 1, 2, 1, Aligned, 80},
        {Get_Line_Op, "[]", 1, 3, 1, Aligned, 80},
        {Get_Line_String_Op, "[cd]", 2, 1, 1, Aligned},
        {Get_Line_Op, No_Line, 2, 1, 1, Aligned, 80},
        {Get_Line_String_Op, No_Line, 2, 1, 1, Aligned}},
       ""},
      {"Get_Line over the lines of a pipe",
       Pipe,
       "ab\n\ncd\n",
       {{Get_Line_String_Op, "[ab]", 1, 2, 1, Aligned},
        {Get_Line_Op, "[]", 1, 3, 1, Aligned, 80},
        {Get_Line_Op, "[cd]", 1, 4, 1, Aligned, 80},
        {Get_Line_Op, No_Line, 1, 4, 1, Aligned, 80}},
       ""},
      {"Get_Line: a last line without a line mark, disk file",
       Regular,
       "ab",
       {{Get_Line_Op, "[ab]", 2, 1, 1, Aligned, 80}, {Get_Line_String_Op, No_Line, 2, 1, 1, Aligned}},
       ""},
      {"Get_Line: a last line without a line mark, pipe",
       Pipe,
       "ab",
       {{Get_Line_String_Op, "[ab]", 1, 2, 1, Aligned}, {Get_Line_Op, No_Line, 1, 2, 1, Aligned, 80}},
       ""},
      {"Get_Line into a buffer shorter than the line",
       Regular,
       "abcde\n",
       {{Get_Line_Op, "[ab]", 1, 1, 3, Aligned, 2},
        {Get_Line_Op, "[cd]", 1, 1, 5, Aligned, 2},
        {Get_Line_Op, "[e]", 2, 1, 1, Aligned, 2}},
       ""},
      {"Get_Line into a buffer exactly as long as the line leaves the line mark",
       Both,
       "ab\ncd\n",
       {{Get_Line_Op, "[ab]", 1, 1, 3, Aligned, 2},
        {EOL, "T", 1, 1, 3, Aligned},
        {Get_Line_Op, "[]", 1, 2, 1, Aligned, 2},
        {Get_Line_Op, "[cd]", 1, 2, 3, Aligned, 2}},
       "\n"},
      {"Get_Line into an empty buffer reads nothing, even at the end",
       Both,
       "",
       {{Get_Line_Op, "[]", 1, 1, 1, Aligned, 0}, {Get_Line_Op, No_Line, 1, 1, 1, Aligned, 1}},
       ""},
      {"Get_Line into an empty buffer leaves a held line mark",
       Regular,
       "a\nb",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_LM},
        {Get_Line_Op, "[]", 1, 1, 2, Past_LM, 0}},
       "b"},
      {"Get_Line passes a line mark held by End_Of_File",
       Regular,
       "a\nb\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_LM},
        {Get_Line_Op, "[]", 1, 2, 1, Aligned, 80},
        {Get_Line_Op, "[b]", 2, 1, 1, Aligned, 80}},
       ""},
      {"Get_Line passes a line mark held by End_Of_Page, then the page mark",
       Regular,
       "a\n\fb",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {EOP, "T", 1, 1, 2, Past_LM},
        {Get_Line_String_Op, "[]", 2, 1, 1, Aligned},
        {Get_Line_String_Op, "[b]", 3, 1, 1, Aligned}},
       ""},
      {"Get_Line passes a held line mark and page mark",
       Regular,
       "x\n\fy",
       {{Get_Op, "x", 1, 1, 2, Aligned},
        {EOF_Op, "F", 1, 1, 2, Past_PM},
        {Get_Line_Op, "[]", 2, 1, 1, Aligned, 80},
        {Get_Line_Op, "[y]", 3, 1, 1, Aligned, 80}},
       ""},
      {"Get_Line after End_Of_File found the last line mark, disk file",
       Regular,
       "ab\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOF_Op, "T", 1, 1, 3, Past_LM},
        {Get_Line_Op, "[]", 2, 1, 1, Aligned, 80},
        {Get_Line_Op, No_Line, 2, 1, 1, Aligned, 80}},
       ""},
      {"Get_Line after End_Of_File found the last line mark, pipe",
       Pipe,
       "ab\n",
       {{Get_Op, "a", 1, 1, 2, Aligned},
        {Get_Op, "b", 1, 1, 3, Aligned},
        {EOF_Op, "T", 1, 1, 3, Past_LM},
        {Get_Line_String_Op, "[]", 1, 2, 1, Aligned},
        {Get_Line_String_Op, No_Line, 1, 2, 1, Aligned}},
       ""},
      {"Get_Line passes a page mark right after the line mark, disk file",
       Regular,
       "a\n\fb\n",
       {{Get_Line_Op, "[a]", 2, 1, 1, Aligned, 80}, {Get_Line_Op, "[b]", 3, 1, 1, Aligned, 80}},
       ""},
      {"Get_Line: code 12 from a pipe is a character of the next line",
       Pipe,
       "a\n\fb\n",
       {{Get_Line_Op, "[a]", 1, 2, 1, Aligned, 80}, {Get_Line_Op, "[#12b]", 1, 3, 1, Aligned, 80}},
       ""},
      {"Get_Line passes a page mark inside a line as Get does",
       Regular,
       "a\fb\nc",
       {{Get_Line_String_Op, "[ab]", 2, 2, 1, Aligned}, {Get_Line_String_Op, "[c]", 3, 1, 1, Aligned}},
       ""},
      {"Get_Line: page marks and then the end of the input",
       Regular,
       "\f\f",
       {{Get_Line_Op, No_Line, 3, 1, 1, Aligned, 80}},
       ""},
      {"Get_Line: code 13 and codes above 127 are characters",
       Regular,
       "a\r\n\xe9",
       {{Get_Line_Op, "[a#13]", 1, 2, 1, Aligned, 80}, {Get_Line_Op, "[#233]", 2, 1, 1, Aligned, 80}},
       ""},
  };
  for (const Case& C : Cases)
    for (Source Kind : {Regular, Pipe}) {
      if ((C.On & Kind) == 0) continue;
      for (bool Via_Current : {false, true}) {
        SCOPED_TRACE(std::string(C.Name) + (Kind == Regular ? " [disk file]" : " [pipe]") +
                     (Via_Current ? " [current input]" : ""));
        File_Type& File = Open_On(Kind, C.Bytes);
        if (Via_Current) Set_Input(File);
        for (std::size_t K = 0; K < C.Steps.size(); ++K) {
          const Step& S = C.Steps[K];
          SCOPED_TRACE("step " + std::to_string(K + 1));
          EXPECT_EQ(Perform(S.Do, File, S.Spacing, Via_Current), S.Result);
          EXPECT_EQ(File->Page, S.Page);
          EXPECT_EQ(File->Line, S.Line);
          EXPECT_EQ(File->Col, S.Col);
          EXPECT_EQ(State_Of(File), S.After);
        }
        EXPECT_EQ(Rest(File), C.Rest);
        Close(File);
      }
    }
}

TEST_F(Input, RawPushBackIgnoresTheEndValueAndGivesBackTheLastCharacter) {
  File_Type& File = Open_On(Pipe, "ab");
  EXPECT_EQ(EOF_Char(), -1);
  EXPECT_EQ(Getc(File), 'a');
  Ungetc(EOF_Char(), File);
  EXPECT_EQ(Getc(File), 'b');
  Ungetc('b', File);
  EXPECT_EQ(Getc(File), 'b');
  EXPECT_EQ(Getc(File), EOF_Char());
  Ungetc(EOF_Char(), File);
  EXPECT_EQ(Getc(File), EOF_Char());
  EXPECT_EQ(File->Col, 1);
}

TEST_F(Input, ReadErrorsAreKeptApartFromTheEndOfTheInput) {
  struct Error_Case {
    Op Do;
    std::string Result;
  };
  const Error_Case Cases[] = {
      {Getc_Op, Device + "a-textio:778"},
      {Nextc_Op, Device + "a-textio:962"},
      {Get_Op, Device + "a-textio:778"},
      {Look_Ahead_Op, Device + "a-textio:962"},
      {EOL, Device + "a-textio:778"},
      {EOF_Op, Device + "a-textio:778"},
      {Skip_Line_Op, Device + "a-textio:778"},
      {Skip_Page_Op, Device + "a-textio:778"},
      {Get_Line_Op, Device + "a-textio:778"},
      {Get_Line_String_Op, Device + "a-textio:778"},
      {Get_Line_Into_Op, Device + "a-textio:778"},
      // Not a disk file: End_Of_Page reads nothing, so it sees no error.
      {EOP, "F"},
  };
  for (const Error_Case& C : Cases)
    for (bool Via_Current : {false, true}) {
      SCOPED_TRACE("operation " + std::to_string(C.Do) + (Via_Current ? " [current input]" : ""));
      File_Type& File = Open_Failing();
      if (Via_Current) Set_Input(File);
      EXPECT_EQ(Perform(C.Do, File, 1, Via_Current), C.Result);
      Close(File);
    }
}

// The stream delivers its first bytes, then its descriptor starts failing: the marks read before
// the failure stay counted, and the failure is not taken for the end of the input.
TEST_F(Input, ReadErrorAfterTheFirstBytes) {
  File_Type& File = Open_On(Regular, "ab\n");
  char Item = 0;
  Get(File, Item);  // fills the stream's buffer with all three bytes
  EXPECT_EQ(Item, 'a');
  testing::Make_Reads_Fail(File->Stream);

  Get(File, Item);
  EXPECT_EQ(Item, 'b');
  EXPECT_OCCURRENCE(End_Of_File(File), Device_Error, "a-textio:778");
  EXPECT_EQ(State_Of(File), Past_LM);
  EXPECT_OCCURRENCE(Get(File, Item), Device_Error, "a-textio:778");
  EXPECT_EQ(File->Line, 2);
  EXPECT_EQ(File->Col, 1);
  EXPECT_EQ(State_Of(File), Aligned);
}

TEST_F(Input, ChecksRefuseMissingAndOutputChannels) {
  File_Type& Out = Open_On(Regular, "abc", Out_File);
  File_Type& Append = Open_On(Regular, "abc", Append_File);
  struct Handle_Case {
    const char* Name;
    File_Type File;
    Exception_Id Identity;
    const char* Message;
  };
  const Handle_Case Handles[] = {
      {"no channel", nullptr, Status_Error, "s-fileio:174"},
      {"standard output", Standard_Output(), Mode_Error, "s-fileio:176"},
      {"standard error", Standard_Err, Mode_Error, "s-fileio:176"},
      {"Out_File", Out, Mode_Error, "s-fileio:176"},
      {"Append_File", Append, Mode_Error, "s-fileio:176"},
  };
  char Item;
  bool Eol;
  File_Type Before = Current_Input();
  for (const Handle_Case& H : Handles) {
    SCOPED_TRACE(H.Name);
    const File_Type F = H.File;
    EXPECT_OCCURRENCE(Check_Read_Status(F), H.Identity, H.Message);
    EXPECT_OCCURRENCE(Get(F, Item), H.Identity, H.Message);
    EXPECT_OCCURRENCE(Look_Ahead(F, Item, Eol), H.Identity, H.Message);
    EXPECT_OCCURRENCE(End_Of_Line(F), H.Identity, H.Message);
    EXPECT_OCCURRENCE(End_Of_Page(F), H.Identity, H.Message);
    EXPECT_OCCURRENCE(End_Of_File(F), H.Identity, H.Message);
    EXPECT_OCCURRENCE(Skip_Line(F, 1), H.Identity, H.Message);
    EXPECT_OCCURRENCE(Skip_Page(F), H.Identity, H.Message);
    char Buffer[4];
    std::size_t Last = 7;
    EXPECT_OCCURRENCE(Get_Line(F, Buffer, Last), H.Identity, H.Message);
    EXPECT_OCCURRENCE(Get_Line(F, std::span<char>(), Last), H.Identity, H.Message);
    EXPECT_EQ(Last, 7u);
    EXPECT_OCCURRENCE(Get_Line(F), H.Identity, H.Message);
    std::string Kept = "kept";
    EXPECT_OCCURRENCE(Get_Line(F, Kept), H.Identity, H.Message);
    EXPECT_EQ(Kept, "kept");
    // The line count is checked first.
    EXPECT_OCCURRENCE(Skip_Line(F, 0), Constraint_Error, "a-textio:1572 explicit raise");
    EXPECT_OCCURRENCE(Set_Input(F), H.Identity, H.Message);
    EXPECT_EQ(Current_Input(), Before);
  }
  // Nothing was read from the channels refused: a read of the append stream would have failed.
  for (File_Type F : {Out, Append}) {
    EXPECT_EQ(F->Col, 1);
    EXPECT_FALSE(std::ferror(F->Stream));
  }
  EXPECT_EQ(std::ftell(Out->Stream), 0);
}

TEST_F(Input, InoutChannelsAreRead) {
  File_Type& File = Open_On(Regular, "q", Inout_File);
  char Item = 0;
  Set_Input(File);
  Get(Item);
  EXPECT_EQ(Item, 'q');
  EXPECT_TRUE(End_Of_File());
}

TEST_F(Input, ClosingTheCurrentInputLeavesNone) {
  File_Type& File = Open_On(Pipe, "abc");
  Set_Input(File);
  EXPECT_EQ(Current_Input(), File);
  EXPECT_EQ(Current_Input_Ref(), &File->Self);
  Close(File);
  EXPECT_EQ(Current_Input(), nullptr);
  EXPECT_EQ(Current_Input_Ref(), nullptr);

  char Item;
  bool Eol;
  EXPECT_OCCURRENCE(Get(Item), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Look_Ahead(Item, Eol), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(End_Of_Line(), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(End_Of_Page(), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(End_Of_File(), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Skip_Line(), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Skip_Page(), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Skip_Line(0), Constraint_Error, "a-textio:1572 explicit raise");
  char Buffer[4];
  std::size_t Last;
  EXPECT_OCCURRENCE(Get_Line(Buffer, Last), Status_Error, "s-fileio:174");
  EXPECT_OCCURRENCE(Get_Line(), Status_Error, "s-fileio:174");
  std::string Kept;
  EXPECT_OCCURRENCE(Get_Line(Kept), Status_Error, "s-fileio:174");
}

// From any point a Skip_Line can start, Get_Line leaves the counters, the input state and the
// stream as Skip_Line leaves them, and both find the end of the input at the same places.
TEST_F(Input, GetLineEndsTheLineAsSkipLineDoes) {
  const std::string Inputs[] = {"", "ab\n", "ab", "a\nb\n", "\n\n", "x\n\fy", "a\n\fb\n", "\n\f", "ab\ncd"};
  const std::vector<std::vector<Op>> Beginnings = {
      {},       {Get_Op}, {Get_Op, EOF_Op},         {Get_Op, EOP},
      {EOF_Op}, {EOP},    {Get_Op, Get_Op, EOF_Op}, {Get_Op, Get_Line_Op}};
  for (const std::string& Bytes : Inputs)
    for (Source Kind : {Regular, Pipe})
      for (const std::vector<Op>& Before : Beginnings) {
        SCOPED_TRACE(::testing::PrintToString(Bytes) +
                     (Kind == Regular ? " [disk file] after " : " [pipe] after ") + std::to_string(Before.size()) +
                     " operations");
        File_Type& Getting = Open_On(Kind, Bytes);
        File_Type& Skipping = Open_On(Kind, Bytes);
        for (Op Do : Before) {
          Perform(Do, Getting, 80, false);
          Perform(Do, Skipping, 80, false);
        }
        const bool Got = Perform(Get_Line_String_Op, Getting, 1, false).rfind(End, 0) != 0;
        const bool Skipped = Perform(Skip_Line_Op, Skipping, 1, false).rfind(End, 0) != 0;
        EXPECT_EQ(Got, Skipped);
        EXPECT_EQ(Getting->Page, Skipping->Page);
        EXPECT_EQ(Getting->Line, Skipping->Line);
        EXPECT_EQ(Getting->Col, Skipping->Col);
        EXPECT_EQ(State_Of(Getting), State_Of(Skipping));
        EXPECT_EQ(Rest(Getting), Rest(Skipping));
        Close(Getting);
        Close(Skipping);
      }
}

TEST_F(Input, GetLineGivesALineOfAnyLength) {
  for (std::size_t Length : {1, 255, 256, 257, 512, 5000})
    for (Source Kind : {Regular, Pipe}) {
      SCOPED_TRACE(std::to_string(Length) + (Kind == Regular ? " [disk file]" : " [pipe]"));
      const std::string Long(Length, 'x');
      File_Type& File = Open_On(Kind, Long + "\n" + Long);
      EXPECT_EQ(Get_Line(File), Long);
      EXPECT_EQ(File->Line, 2);
      EXPECT_EQ(File->Col, 1);
      EXPECT_EQ(Get_Line(File), Long);  // the end of the input ends the last line
      EXPECT_EQ(File->Line, Kind == Regular ? 1 : 3);
      EXPECT_EQ(File->Page, Kind == Regular ? 2 : 1);
      EXPECT_OCCURRENCE(Get_Line(File), End_Error, "textio-input: no line left to get");
      Close(File);
    }
}

// Get_Line takes the characters in runs from the stream's buffer. Wherever that buffer ends (inside
// a line, before or after a mark, between a line mark and a page mark), every form gives what it
// gives through a buffer of BUFSIZ: the same lines, counters and input state after each call.
TEST_F(Input, GetLineIsTheSameWhereverTheStreamsBufferEnds) {
  const std::string Long(700, 'x');
  const std::string Inputs[] = {
      "ab\ncd\n", "abc\fdef\n\fgh", "\n\n\f\fx\n\f", "a\r\nbc\f\n\fd\n\n", Long + "\n" + Long + "\f" + Long, ""};
  const std::pair<Op, Positive_Count> Forms[] = {{Get_Line_String_Op, 1}, {Get_Line_Into_Op, 1},
                                                 {Get_Line_Op, 1},        {Get_Line_Op, 3},
                                                 {Get_Line_Op, 80},       {Get_Line_Op, 1000}};
  for (const std::string& Bytes : Inputs)
    for (Source Kind : {Regular, Pipe})
      for (const auto& [Form, Length] : Forms) {
        std::string Expected;
        // Windows takes no buffer under 2 bytes and rounds the others down to an even size.
        for (std::size_t Buffer_Size : {0, 2, 3, 5, 64}) {
          SCOPED_TRACE(::testing::PrintToString(Bytes.substr(0, 20)) +
                       (Kind == Regular ? " [disk file]" : " [pipe]") + " form " + std::to_string(Form) + " of " +
                       std::to_string(Length) + ", buffer of " + std::to_string(Buffer_Size));
          File_Type& File = Open_On(Kind, Bytes, In_File, Buffer_Size);
          std::string Seen;
          for (int Calls = 0; Calls < 5000; ++Calls) {
            const std::string Result = Perform(Form, File, Length, false);
            Seen += Result + " " + std::to_string(File->Page) + "." + std::to_string(File->Line) + "." +
                    std::to_string(File->Col) + " " + ::testing::PrintToString(State_Of(File)) + "\n";
            if (Result.rfind(End, 0) == 0) break;
          }
          if (Buffer_Size == 0)
            Expected = Seen;
          else
            EXPECT_EQ(Seen, Expected);
          Close(File);
        }
      }
}

// A read error while Get_Line reads a line: the string forms give what they took, counted, and
// leave the error for the next call; the span form raises at once, with the characters it stored
// in the span and counted, and Last unchanged. The line mark was passed or not, as the error came.
TEST_F(Input, GetLineAndAReadError) {
  struct Error_Case {
    const char* Name;
    std::string Bytes;
    std::size_t Buffer_Size;  // the stream reads this much before the error (even: Windows rounds down)
    std::string Line;         // what was taken
    Count Line_After, Col_After;
  };
  const Error_Case Cases[] = {
      {"inside the line", "abcdef\n", 4, "abcd", 1, 5},
      {"right before the line mark", "abcd\nef\n", 4, "abcd", 1, 5},
      {"after the line mark, looking for a page mark", "abc\nde\n", 4, "abc", 2, 1},
  };
  for (const Error_Case& C : Cases)
    for (Op Form : {Get_Line_String_Op, Get_Line_Into_Op, Get_Line_Op}) {
      SCOPED_TRACE(std::string(C.Name) + ", form " + std::to_string(Form));
      File_Type& File = Open_On(Regular, C.Bytes, In_File, C.Buffer_Size);
      EXPECT_EQ(Nextc(File), 'a');  // fills the buffer
      testing::Make_Reads_Fail(File->Stream);
      if (Form == Get_Line_Op) {
        char Buffer[16];
        std::size_t Last = 99;
        EXPECT_OCCURRENCE(Get_Line(File, Buffer, Last), Device_Error, "a-textio:778");
        EXPECT_EQ(std::string(Buffer, C.Line.size()), C.Line);
        EXPECT_EQ(Last, 99u);
      } else {
        EXPECT_EQ(Perform(Form, File, 1, false), Line_Text(C.Line));
      }
      EXPECT_EQ(File->Page, 1);
      EXPECT_EQ(File->Line, C.Line_After);
      EXPECT_EQ(File->Col, C.Col_After);
      EXPECT_EQ(State_Of(File), Aligned);
      EXPECT_EQ(Perform(Form, File, 16, false), Device + "a-textio:778");
      Close(File);
    }
}

// The form that fills a string replaces what it held and keeps its capacity, as std::getline does:
// a loop over one string allocates only for a line longer than every one before it.
TEST_F(Input, GetLineIntoAStringKeepsItsCapacity) {
  const std::string Long(5000, 'x');
  File_Type& File = Open_On(Regular, Long + "\nab\n\n");
  std::string Item = "old";
  Get_Line(File, Item);
  EXPECT_EQ(Item, Long);
  const std::size_t Capacity = Item.capacity();
  const char* const Data = Item.data();
  Get_Line(File, Item);
  EXPECT_EQ(Item, "ab");
  Get_Line(File, Item);
  EXPECT_EQ(Item, "");
  EXPECT_EQ(Item.capacity(), Capacity);
  EXPECT_EQ(Item.data(), Data);
  EXPECT_OCCURRENCE(Get_Line(File, Item), End_Error, "textio-input: no line left to get");
  EXPECT_EQ(Item, "");
}

// Standard input read line by line into one string, each line written back in brackets with the
// page, line and column after it, until the input ends.
ORVANE_PROBE(Echo_Lines) {
  return testing::Run_Frame_With([] {
    std::string Line;
    for (;;) {
      try {
        Get_Line(Line);
      } catch (const Exception_Occurrence& X) {
        if (Exception_Identity(X) == End_Error) return;
        throw;
      }
      const File_Type In = Standard_Input();
      Put_Line("[" + Line + "] " + std::to_string(Page(In)) + "." + std::to_string(orvane::Line(In)) + "." +
               std::to_string(Col(In)));
    }
  });
}

#if defined(_WIN32)
TEST(Get_Line_On_A_Terminal, EachLineAsItIsTyped) {
  GTEST_SKIP() << "POSIX only: it types on a pseudo-terminal, which Windows programs do not read";
}
#else
// A terminal gives a line once it is typed whole: Get_Line gives it then, reading nothing past its
// line mark (code 12 is a character there). Characters handed over without a line mark are a last
// line when the input ends after them; when the terminal hangs up, they are given with the line
// not ended, and the read error comes with the next call.
// The bytes typed on the terminal that no program has read yet.
int Unread(int Slave) {
  int Count = 0;
  return ioctl(Slave, FIONREAD, &Count) == 0 ? Count : -1;
}

TEST(Get_Line_On_A_Terminal, EachLineAsItIsTyped) {
  constexpr int Patience_Ms = 20000;
  for (bool Hang_Up : {false, true}) {
    SCOPED_TRACE(Hang_Up ? "hung up in the middle of a line" : "ended by the end-of-input key");
    testing::Pseudo_Terminal Terminal;
    testing::Run_Options Options;
    Options.Arguments = testing::Probe_Command("Echo_Lines");
    Options.Stdin = testing::Stream_Setup::Shared(Terminal.Slave());
    testing::Running_Program Program(testing::This_Program(), Options);
    std::string Expected;
    for (const auto& [Typed, Answer] : {std::pair<std::string, std::string>{"apple\n", "[apple] 1.2.1\n"},
                                        {"x\fy\n", "[x\fy] 1.3.1\n"},
                                        {"\n", "[] 1.4.1\n"}}) {
      Terminal.Type(Typed);
      Expected += Answer;
      ASSERT_TRUE(Program.Wait_For_Output(Expected.size(), Patience_Ms)) << "only: " << Program.Out();
      EXPECT_EQ(Program.Out(), Expected);
    }
    // The end-of-input key after characters hands them over without a line mark.
    const long long Read_Before = Program.Bytes_Read();
    Terminal.Type("ber" + std::string(1, Terminal.End_Of_Input()));
    // A read that starts after a hang-up sees the end of the input, and a hang-up drops what the
    // terminal still holds, so the program must have read them and be waiting for more: the three
    // bytes read (the terminal may take a while to hand them over), and the program asleep.
    for (int Waited = 0; Program.Bytes_Read() < Read_Before + 3; ++Waited) {
      ASSERT_LT(Waited, Patience_Ms) << "the program does not read";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(Unread(Terminal.Slave()), 0);
    ASSERT_TRUE(Program.Wait_Until_Asleep(Patience_Ms));
    Terminal.Close_Slave();
    if (Hang_Up)
      Terminal.Hang_Up();
    else
      Terminal.Type(std::string(1, Terminal.End_Of_Input()));
    const testing::Run_Result Result = Program.Finish(Patience_Ms);
    EXPECT_EQ(Result.Out, Expected + (Hang_Up ? "[ber] 1.4.4\n" : "[ber] 1.5.1\n"));
    EXPECT_EQ(Result.Err, Hang_Up ? "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : a-textio:778\n" : "");
    EXPECT_EQ(Result.Exit_Status, Hang_Up ? 1 : 0);
  }
}
#endif

TEST_F(Input, FormsWithoutAChannelFollowTheCurrentInput) {
  File_Type& First = Open_On(Regular, "1");
  File_Type& Second = Open_On(Pipe, "2");
  char Item = 0;
  EXPECT_EQ(Current_Input(), Standard_Input());
  Set_Input(First);
  Get(Item);
  EXPECT_EQ(Item, '1');
  Set_Input(Second);
  EXPECT_EQ(Current_Input(), Second);
  Get(Item);
  EXPECT_EQ(Item, '2');
  EXPECT_EQ(Second->Col, 2);
  EXPECT_EQ(First->Col, 2);
}

TEST_F(Input, StandardInputIsTheStandardChannel) {
  EXPECT_EQ(Standard_Input(), Standard_In);
  EXPECT_EQ(Standard_Input()->Name, "*stdin");
  EXPECT_EQ(Standard_Input()->Mode, In_File);
  EXPECT_EQ(Standard_Input_Ref(), &Standard_In);
  EXPECT_EQ(Current_Input(), Standard_In);
  EXPECT_EQ(*Current_Input_Ref(), Standard_In);
  // Set_Input changes the current input, never the standard one.
  File_Type& File = Open_On(Pipe, "");
  Set_Input(File);
  EXPECT_EQ(Standard_Input(), *Standard_Input_Ref());
  EXPECT_NE(Standard_Input(), File);
  EXPECT_EQ(*Current_Input_Ref(), File);
}

TEST_F(Input, CountersStopAtTheTopOfCount) {
  File_Type& File = Open_On(Regular, "a\n\fb");
  File->Col = Count_Last;
  File->Line = Count_Last - 1;
  File->Page = Count_Last;
  char Item = 0;
  Get(File, Item);
  EXPECT_EQ(Item, 'a');
  EXPECT_EQ(File->Col, Count_Last);
  Get(File, Item);
  EXPECT_EQ(Item, 'b');
  EXPECT_EQ(File->Page, Count_Last);
  EXPECT_EQ(File->Line, 1);
}

}  // namespace
}  // namespace orvane
