// Writing on real files and on streams that really fail: positions, line and page lengths, the
// checks, what a failure leaves, and the current output and error channels.
#include "orvane/textio/output.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "support/files.hpp"
#include "support/occurrence.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

using namespace orvane;
using orvane::testing::Failing_Stream;
using orvane::testing::Read_File;

#if !defined(_WIN32)
// Runs Operation while regular files cannot grow past Limit bytes: a write that would go past it
// fails (EFBIG), after writing what still fits.
template <class Operation>
void With_File_Size_Limit(rlim_t Limit, Operation Run) {
  rlimit Old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  // SIGXFSZ is ignored so that a write past the limit fails with an error instead of the signal
  // ending the test process; the old handler is kept so it can be put back afterwards.
  const auto Old_Handler = signal(SIGXFSZ, SIG_IGN);
  rlimit Limited = Old;
  // Only the soft limit is lowered; the hard limit is left as it was, so the old soft limit can
  // still be restored once Run returns.
  Limited.rlim_cur = Limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limited), 0);
  Run();
  // The limit is lifted before the handler is restored, so the signal stays ignored for as long as
  // files cannot grow.
  setrlimit(RLIMIT_FSIZE, &Old);
  signal(SIGXFSZ, Old_Handler);
}
#endif

class Channel_Test : public orvane::testing::Channel_Files {};

// Position after each step: the operations act on F; the bytes are read after a Flush.
struct Position_Case {
  const char* Name;
  std::function<void(File_Type)> Steps;
  std::string Bytes;
  // Expected counters once Steps has run; Bytes is the exact file content, with no mark added on
  // close.
  Count Page, Line, Col;
};

TEST_F(Channel_Test, WritingMovesThePosition) {
  const Position_Case Cases[] = {
      {"characters and strings",
       [](File_Type F) {
         // Four characters from column 1 leave Col at 5.
         Put(F, 'a');
         Put(F, "bcd");
       },
       "abcd", 1, 1, 5},
      {"empty string",
       [](File_Type F) {
         Put(F, "ab");
         Put(F, "");
       },
       "ab", 1, 1, 3},
      {"marks inside a string are only columns",
       [](File_Type F) {
         // The embedded line and page marks add five columns (Col 6) and never move Line or Page;
         // only New_Line, New_Page and the breaks do that.
         Put(F, "x\ny\f");
         Put(F, '\n');
       },
       "x\ny\f\n", 1, 1, 6},
      {"New_Line", [](File_Type F) { New_Line(F); }, "\n", 1, 2, 1},
      {"New_Line 3 after text",
       [](File_Type F) {
         Put(F, "ab");
         New_Line(F, 3);
       },
       "ab\n\n\n", 1, 4, 1},
      {"page length 2, three line marks",
       [](File_Type F) {
         Set_Page_Length(F, 2);
         New_Line(F, 3);
       },
       "\n\n\f\n", 2, 2, 1},
      {"page length 1",
       [](File_Type F) {
         Set_Page_Length(F, 1);
         New_Line(F, 2);
       },
       "\n\f\n\f", 3, 1, 1},
      {"New_Page on the first line", [](File_Type F) { New_Page(F); }, "\n\f", 2, 1, 1},
      {"New_Page on an empty third line",
       [](File_Type F) {
         New_Line(F, 2);
         New_Page(F);
       },
       "\n\n\f", 2, 1, 1},
      {"New_Page in column 5",
       [](File_Type F) {
         Put(F, "abcd");
         New_Page(F);
       },
       "abcd\n\f", 2, 1, 1},
      {"string broken at the line length",
       [](File_Type F) {
         Set_Line_Length(F, 10);
         Put(F, "1234567");
         Put(F, "ABCDE");
       },
       "1234567ABC\nDE", 1, 2, 3},
      {"a full line breaks at the next character",
       [](File_Type F) {
         // Filling the line leaves Col one past the length (4) without writing a break yet.
         Set_Line_Length(F, 3);
         Put(F, "abc");
       },
       "abc", 1, 1, 4},
      {"then breaks",
       [](File_Type F) {
         Set_Line_Length(F, 3);
         Put(F, "abc");
         Put(F, 'd');
       },
       "abc\nd", 1, 2, 2},
      {"line length below the column waits for the next character",
       [](File_Type F) {
         // Lowering the line length below the current column writes nothing by itself.
         Put(F, "abcdef");
         Set_Line_Length(F, 3);
       },
       "abcdef", 1, 1, 7},
      {"and then breaks",
       [](File_Type F) {
         Put(F, "abcdef");
         Set_Line_Length(F, 3);
         Put(F, 'x');
       },
       "abcdef\nx", 1, 2, 2},
      {"page length below the line waits for the next line mark",
       [](File_Type F) {
         // Line is 4 when the page length drops to 2; the next line mark is written as usual and
         // the page mark follows it.
         New_Line(F, 3);
         Set_Page_Length(F, 2);
         New_Line(F);
       },
       "\n\n\n\n\f", 2, 1, 1},
      {"bounded lines and pages",
       [](File_Type F) {
         Set_Line_Length(F, 2);
         Set_Page_Length(F, 2);
         Put(F, "abcde");
       },
       "ab\ncd\n\fe", 2, 1, 2},
      {"Set_Col forward",
       [](File_Type F) {
         Put(F, "ab");
         // Columns 3 to 5 are padded with three spaces.
         Set_Col(F, 6);
       },
       "ab   ", 1, 1, 6},
      {"Set_Col to the column",
       [](File_Type F) {
         Put(F, "ab");
         Set_Col(F, 3);
       },
       "ab", 1, 1, 3},
      {"Set_Col backwards",
       [](File_Type F) {
         // Going back to column 2 takes a line mark and then one space.
         Put(F, "abcd");
         Set_Col(F, 2);
       },
       "abcd\n ", 1, 2, 2},
      {"Set_Col to the line length",
       [](File_Type F) {
         Set_Line_Length(F, 4);
         Put(F, "ab");
         Set_Col(F, 4);
       },
       "ab ", 1, 1, 4},
      {"Set_Line forward",
       [](File_Type F) {
         Put(F, "a");
         Set_Line(F, 3);
       },
       "a\n\n", 1, 3, 1},
      {"Set_Line to the line",
       [](File_Type F) {
         Put(F, "a");
         // On the requested line nothing is written and Col keeps its value.
         Set_Line(F, 1);
       },
       "a", 1, 1, 2},
      {"Set_Line backwards",
       [](File_Type F) {
         New_Line(F, 2);
         Set_Line(F, 2);
       },
       "\n\n\f\n", 2, 2, 1},
      {"Put_Line", [](File_Type F) { Put_Line(F, "ab"); }, "ab\n", 1, 2, 1},
      {"Put_Line of an empty string", [](File_Type F) { Put_Line(F, ""); }, "\n", 1, 2, 1},
      {"Put_Line after text",
       [](File_Type F) {
         Put(F, "ab");
         Put_Line(F, "cd");
       },
       "abcd\n", 1, 2, 1},
      {"Put_Line broken at the line length",
       [](File_Type F) {
         Set_Line_Length(F, 3);
         Put_Line(F, "abcdefg");
       },
       "abc\ndef\ng\n", 1, 4, 1},
      {"Put_Line filling the line: one line mark",
       [](File_Type F) {
         Set_Line_Length(F, 3);
         // The deferred break and the Put_Line mark are the same mark, not two.
         Put_Line(F, "abc");
       },
       "abc\n", 1, 2, 1},
      {"Put_Line ending a page",
       [](File_Type F) {
         Set_Page_Length(F, 2);
         Put_Line(F, "a");
         Put_Line(F, "b");
       },
       "a\nb\n\f", 2, 1, 1},
      {"Set_Line on the line, past the page length",
       [](File_Type F) {
         New_Line(F, 5);
         Set_Page_Length(F, 2);
         // Line is already 6, so nothing is written and no Layout_Error is raised, although 6 is
         // past the page length of 2.
         Set_Line(F, 6);
       },
       "\n\n\n\n\n", 1, 6, 1},
  };
  for (const Position_Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case gets a file of its own.
    const std::string Path = New_Path();
    File_Type F = Open_Out(Path);
    C.Steps(F);
    // The channel buffers, so the bytes are only in the file after the Flush.
    Flush(F);
    EXPECT_EQ(Read_File(Path), C.Bytes);
    EXPECT_EQ(Page(F), C.Page);
    EXPECT_EQ(Line(F), C.Line);
    EXPECT_EQ(Col(F), C.Col);
    F->Mode = Append_File;  // closes without an empty line of its own
    Close(F);
  }
}

// Put_Line writes a line and its mark straight into the stream's buffer when they fit there, and
// through the stream's calls otherwise: the bytes and counters are the same whatever the buffering.
TEST_F(Channel_Test, PutLineWritesTheSameWhateverTheStreamsBuffering) {
  struct Buffering {
    const char* Name;
    int Mode;          // for setvbuf; -1: the stream's own
    std::size_t Size;  // its buffer
    bool Unbuffered;   // Make_Unbuffered: the channel writes to the descriptor
  };
  const Buffering Ways[] = {{"the stream's own", -1, 0, false},
                            {"a buffer of 4 bytes", _IOFBF, 4, false},
                            {"line-buffered", _IOLBF, 64, false},
                            {"unbuffered stream", _IONBF, 0, false},
                            {"unbuffered channel", -1, 0, true}};
  // One hundred bytes do not fit in the 4- or 64-byte buffers, so this line takes the path through
  // the stream's calls.
  const std::string Long(100, 'x');
  for (const Buffering& Way : Ways) {
    SCOPED_TRACE(Way.Name);
    const std::string Path = New_Path();
    // One extra byte keeps the vector non-empty when Size is 0; setvbuf is still given a null
    // pointer then.
    std::vector<char> Buffer(Way.Size + 1);
    std::FILE* Stream = std::fopen(Path.c_str(), "wb");
    if (Way.Mode != -1) {
      // setvbuf has to come before any output on the stream, so it is called before the channel is
      // opened on it.
      EXPECT_EQ(std::setvbuf(Stream, Way.Size ? Buffer.data() : nullptr, Way.Mode, Way.Size), 0);
    }
    File_Type F = Open_On(Stream, Out_File, Way.Unbuffered);
    Put_Line(F, "first");
    Put(F, "ab");
    Put_Line(F, "cd");
    Put_Line(F, "");
    Put_Line(F, Long);
    Put_Line(F, "last");
    // The five Put_Line calls each add a line mark, the empty one included.
    EXPECT_EQ(Line(F), 6);
    EXPECT_EQ(Col(F), 1);
    // The file is read only after Close has handed everything over.
    Close(F);
    EXPECT_EQ(Read_File(Path), "first\nabcd\n\n" + Long + "\nlast\n");
  }
}

TEST_F(Channel_Test, FormsWithoutAChannelUseTheCurrentOutput) {
  const std::string Path = New_Path();
  File_Type F = Open_Out(Path);
  Set_Output(F);
  Put('a');
  Put("bc");
  Set_Line_Length(5);
  Set_Page_Length(3);
  EXPECT_EQ(Line_Length(), 5);
  EXPECT_EQ(Page_Length(), 3);
  Set_Col(5);
  New_Line(2);
  Set_Line(3);
  Put("xyz");
  New_Page();
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(Col(), 1);
  Put_Line("last!");  // fills the line of 5: one line mark
  EXPECT_EQ(Line(), 2);
  Flush();
  EXPECT_EQ(Read_File(Path), "abc \n\nxyz\n\flast!\n");
  EXPECT_EQ(Col(Standard_Output()), 1);  // nothing went to standard output
}

// Calls with a null or input channel must raise the Constraint_Error of their argument, not the
// Status_Error or Mode_Error of the channel checks.
TEST_F(Channel_Test, ArgumentTestsComeBeforeTheChannelChecks) {
  const std::string Path = New_Path();
  File_Type F = Open_Out(Path);
  // These set a bounded line and page and leave Col at 3, so the Layout_Error cases below have
  // limits to exceed.
  Set_Line_Length(F, 10);
  Set_Page_Length(F, 4);
  Put(F, "ab");
  struct Case {
    const char* Name;
    std::function<void(File_Type)> Call;
    Exception_Id Id;
    const char* Message;
  };
  const Case Cases[] = {
      {"New_Line 0", [](File_Type X) { New_Line(X, 0); }, Constraint_Error, "a-textio:901 explicit raise"},
      {"New_Line -3", [](File_Type X) { New_Line(X, -3); }, Constraint_Error, "a-textio:901 explicit raise"},
      {"Set_Col 0", [](File_Type X) { Set_Col(X, 0); }, Constraint_Error, "a-textio:1339 explicit raise"},
      {"Set_Line 0", [](File_Type X) { Set_Line(X, 0); }, Constraint_Error, "a-textio:1466 explicit raise"},
      {"Set_Line_Length -1", [](File_Type X) { Set_Line_Length(X, -1); }, Constraint_Error,
       "a-textio:1511 explicit raise"},
      {"Set_Page_Length -1", [](File_Type X) { Set_Page_Length(X, -1); }, Constraint_Error,
       "a-textio:1544 explicit raise"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // An open output channel, a null channel and an input channel all give the same message, so
    // only the argument was checked.
    EXPECT_OCCURRENCE(C.Call(F), C.Id, C.Message);
    EXPECT_OCCURRENCE(C.Call(nullptr), C.Id, C.Message);
    EXPECT_OCCURRENCE(C.Call(Standard_In), C.Id, C.Message);
  }
  // Beyond a bounded line or page.
  EXPECT_OCCURRENCE(Set_Col(F, 11), Layout_Error, "a-textio:1352");
  EXPECT_OCCURRENCE(Set_Line(F, 5), Layout_Error, "a-textio:1477");
  // Nothing changed and nothing was written.
  EXPECT_EQ(Line_Length(F), 10);
  EXPECT_EQ(Page_Length(F), 4);
  EXPECT_EQ(Col(F), 3);
  EXPECT_EQ(Line(F), 1);
  Flush(F);
  EXPECT_EQ(Read_File(Path), "ab");
}

TEST_F(Channel_Test, WriteAndOpenChecks) {
  const std::string Path = New_Path("input");
  File_Type Input = Open_Out(Path, In_File, "r");
  struct Case {
    const char* Name;
    std::function<void(File_Type)> Call;
    bool Writes;  // the write check; otherwise the open check
  };
  // Writes marks the calls that need an open output channel; the others only need an open channel
  // of any mode.
  const Case Cases[] = {
      {"Put character", [](File_Type X) { Put(X, 'c'); }, true},
      {"Put string", [](File_Type X) { Put(X, "text"); }, true},
      {"Put empty string", [](File_Type X) { Put(X, ""); }, true},
      {"Put_Line", [](File_Type X) { Put_Line(X, "text"); }, true},
      {"Put_Line of an empty string", [](File_Type X) { Put_Line(X, ""); }, true},
      {"New_Line", [](File_Type X) { New_Line(X, 1); }, true},
      {"New_Page", [](File_Type X) { New_Page(X); }, true},
      {"Line_Length", [](File_Type X) { (void)Line_Length(X); }, true},
      {"Page_Length", [](File_Type X) { (void)Page_Length(X); }, true},
      {"Set_Line_Length", [](File_Type X) { Set_Line_Length(X, 0); }, true},
      {"Set_Page_Length", [](File_Type X) { Set_Page_Length(X, 0); }, true},
      {"Set_Output", [](File_Type X) { Set_Output(X); }, true},
      {"Set_Error", [](File_Type X) { Set_Error(X); }, true},
      {"Flush", [](File_Type X) { Flush(X); }, true},
      {"Col", [](File_Type X) { (void)Col(X); }, false},
      {"Line", [](File_Type X) { (void)Line(X); }, false},
      {"Page", [](File_Type X) { (void)Page(X); }, false},
      {"Set_Col", [](File_Type X) { Set_Col(X, 1); }, false},
      {"Set_Line", [](File_Type X) { Set_Line(X, 1); }, false},
      {"Terminate_Line", [](File_Type X) { Terminate_Line(X); }, false},
      {"Close", [](File_Type X) { Close(X); }, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Both groups raise Status_Error on a null channel, but with different messages, so each
    // group's check is told apart.
    EXPECT_OCCURRENCE(C.Call(nullptr), Status_Error, C.Writes ? "s-fileio:187" : "s-fileio:163");
    if (C.Writes) {
      // Reading channels pass the open check and fail the mode check.
      EXPECT_OCCURRENCE(C.Call(Input), Mode_Error, "s-fileio:189");
      EXPECT_OCCURRENCE(C.Call(Standard_In), Mode_Error, "s-fileio:189");
    } else if (std::string(C.Name) != "Close") {
      // Position queries and moves only need an open channel, so they succeed on an input channel.
      EXPECT_NO_THROW(C.Call(Input));
    }
  }
  // The failed checks changed nothing.
  EXPECT_EQ(Current_Output(), Standard_Out);
  EXPECT_EQ(Current_Error(), Standard_Err);
  EXPECT_EQ(Col(Input), 1);
  EXPECT_EQ(Line(Input), 1);
  EXPECT_EQ(Read_File(Path), "input");

  EXPECT_OCCURRENCE((void)Mode(nullptr), Status_Error, "s-fileio:664");
  EXPECT_EQ(Mode(Input), In_File);
  EXPECT_EQ(Mode(Standard_Out), Out_File);
  // Closing an input channel writes nothing.
  Close(Input);
  // Close resets the caller's handle to null.
  EXPECT_EQ(Input, nullptr);
  EXPECT_EQ(Read_File(Path), "input");
}

TEST_F(Channel_Test, FailedWritesRaiseDeviceErrorAndLeaveTheCounters) {
  struct Kind {
    const char* Name;
    std::function<File_Type()> Open_Failing;
  };
  // Both channels are opened with the unbuffered flag; they fail on their first write.
  const Kind Kinds[] = {
      {"failing device", [] { return Open_On(Failing_Stream("a"), Append_File, true); }},
      {"closed descriptor", [this] { return Open_On_Closed_Descriptor(true); }},
  };
  struct Case {
    const char* Name;
    std::function<void(File_Type)> Call;
    const char* Message;
  };
  // Put string gives the same message as Put character once the line length is bounded, and the
  // block-write message otherwise; the empty Put_Line gives the same message as New_Line.
  const Case Cases[] = {
      {"Put character", [](File_Type F) { Put(F, 'x'); }, "a-textio:1052"},
      {"Put character on the current output",
       [](File_Type F) {
         Set_Output(F);
         Put('x');
       },
       "a-textio:1069"},
      {"Put string", [](File_Type F) { Put(F, "abc"); }, "s-fileio:1083"},
      {"Put string on the current output",
       [](File_Type F) {
         Set_Output(F);
         Put("abc");
       },
       "s-fileio:1083"},
      {"Put string on bounded lines",
       [](File_Type F) {
         Set_Line_Length(F, 10);
         Put(F, "abc");
       },
       "a-textio:1052"},
      {"same, on the current output",
       [](File_Type F) {
         Set_Output(F);
         Set_Line_Length(10);
         Put("abc");
       },
       "a-textio:1052"},
      {"Put_Line", [](File_Type F) { Put_Line(F, "abc"); }, "s-fileio:1083"},
      {"Put_Line of an empty string", [](File_Type F) { Put_Line(F, ""); }, "a-textio:1194"},
      {"Put_Line on the current output",
       [](File_Type F) {
         Set_Output(F);
         Put_Line("abc");
       },
       "s-fileio:1083"},
      {"New_Line", [](File_Type F) { New_Line(F, 2); }, "a-textio:1194"},
      {"New_Page", [](File_Type F) { New_Page(F); }, "a-textio:1194"},
      {"Set_Col", [](File_Type F) { Set_Col(F, 3); }, "a-textio:1052"},
  };
  for (const Kind& K : Kinds) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(::testing::Message() << K.Name << ": " << C.Name);
      File_Type F = K.Open_Failing();
      EXPECT_OCCURRENCE(C.Call(F), Device_Error, C.Message);
      // The first write fails, so every counter is still at 1.
      EXPECT_EQ(Page(F), 1);
      EXPECT_EQ(Line(F), 1);
      EXPECT_EQ(Col(F), 1);
      // Some cases made F the current output; the current output is reset to Standard_Out before F
      // is closed.
      Set_Output(Standard_Out);
      // Close may raise for the closed descriptor, but F is null either way.
      try {
        Close(F);  // the closed descriptor also fails to close, with the channel closed
      } catch (const Exception_Occurrence& X) {
        EXPECT_EQ(Exception_Message(X), "s-fileio:272");
      }
      EXPECT_EQ(F, nullptr);
    }
  }
}

TEST_F(Channel_Test, WhatWasWrittenBeforeAFailureStays) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: it needs a file that stops growing part-way through a write (a file-size "
                  "limit), which Windows has no way to set";
#else
  const Position_Case Cases[] = {
      // The first line mark stays counted; the failing one does not, and Col is not reset.
      {"New_Line", [](File_Type F) { EXPECT_OCCURRENCE(New_Line(F, 3), Device_Error, "a-textio:1194"); }, "ab\n",
       1, 2, 3},
      // The line break before the failing character stays.
      {"Put character after a break",
       [](File_Type F) {
         // Col is 3 on a line of 2, so the break goes out as the third byte and 'c' fails; the
         // break stays counted.
         Set_Line_Length(F, 2);
         EXPECT_OCCURRENCE(Put(F, 'c'), Device_Error, "a-textio:1052");
       },
       "ab\n", 1, 2, 1},
      {"Put string on bounded lines",
       [](File_Type F) {
         // 'c' fits as the third byte and reaches column 4, then 'd' fails, so Col stays at 4.
         Set_Line_Length(F, 4);
         EXPECT_OCCURRENCE(Put(F, "cd"), Device_Error, "a-textio:1052");
       },
       "abc", 1, 1, 4},
      // A failed block write leaves Col; the part that fitted was handed over and stays.
      {"Put string", [](File_Type F) { EXPECT_OCCURRENCE(Put(F, "cdef"), Device_Error, "s-fileio:1083"); }, "abc",
       1, 1, 3},
      {"New_Page", [](File_Type F) { EXPECT_OCCURRENCE(New_Page(F), Device_Error, "a-textio:1194"); }, "ab\n", 1,
       1, 3},
      {"Set_Col", [](File_Type F) { EXPECT_OCCURRENCE(Set_Col(F, 9), Device_Error, "a-textio:1052"); }, "ab ", 1,
       1, 4},
  };
  for (const Position_Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = New_Path();
    // The channel is unbuffered, so "ab" is in the file before the limit is set, leaving room for
    // exactly one more byte.
    File_Type F = Open_On(std::fopen(Path.c_str(), "wb"), Out_File, true);
    Put(F, "ab");
    // Only the steps run under the limit; reading the file and closing it happen after the limit
    // is lifted.
    With_File_Size_Limit(3, [&] { C.Steps(F); });
    EXPECT_EQ(Read_File(Path), C.Bytes);
    EXPECT_EQ(Page(F), C.Page);
    EXPECT_EQ(Line(F), C.Line);
    EXPECT_EQ(Col(F), C.Col);
    F->Mode = Append_File;
    Close(F);
  }
#endif
}

TEST_F(Channel_Test, FlushHandsOverBufferedOutput) {
  const std::string Path = New_Path();
  File_Type F = Open_Out(Path);
  Put(F, "abc");
  // Open_Out buffers, so nothing reaches the file before the Flush.
  EXPECT_EQ(Read_File(Path), "");
  Flush(F);
  EXPECT_EQ(Read_File(Path), "abc");
  EXPECT_EQ(Col(F), 4);

  // Without the unbuffered flag the Put is only buffered and succeeds; the failure shows first at
  // Flush.
  File_Type Full = Open_On(Failing_Stream("w"), Append_File);
  Put(Full, "abc");
  EXPECT_OCCURRENCE(Flush(Full), Device_Error, "s-fileio:394");
}

TEST_F(Channel_Test, CurrentAndStandardChannelChoice) {
  EXPECT_EQ(Current_Output(), Standard_Out);
  EXPECT_EQ(Current_Error(), Standard_Err);
  EXPECT_EQ(Standard_Output(), Standard_Out);
  EXPECT_EQ(Standard_Error(), Standard_Err);
  // The Ref forms point at the Self field of the current channel, but at the standard variables
  // themselves.
  EXPECT_EQ(Current_Output_Ref(), &Standard_Out->Self);
  EXPECT_EQ(Current_Error_Ref(), &Standard_Err->Self);
  EXPECT_EQ(Standard_Output_Ref(), &Standard_Out);
  EXPECT_EQ(Standard_Error_Ref(), &Standard_Err);

  const std::string Out_Path = New_Path(), Err_Path = New_Path();
  File_Type Out = Open_Out(Out_Path);
  File_Type Err = Open_Out(Err_Path);
  Set_Output(Out);
  Set_Error(Err);
  EXPECT_EQ(Current_Output(), Out);
  EXPECT_EQ(Current_Error(), Err);
  EXPECT_EQ(Current_Output_Ref(), &Out->Self);
  // Dereferencing the current output's Ref gives the channel back.
  EXPECT_EQ(*Current_Output_Ref(), Out);
  EXPECT_EQ(Current_Error_Ref(), &Err->Self);
  EXPECT_EQ(Standard_Output(), Standard_Out);
  EXPECT_EQ(Standard_Error(), Standard_Err);
  Put("to the current output");
  Flush(Out);
  EXPECT_EQ(Read_File(Out_Path), "to the current output");

  // A failed choice keeps the current channels.
  EXPECT_OCCURRENCE(Set_Output(Standard_In), Mode_Error, "s-fileio:189");
  EXPECT_OCCURRENCE(Set_Error(nullptr), Status_Error, "s-fileio:187");
  EXPECT_EQ(Current_Output(), Out);
  EXPECT_EQ(Current_Error(), Err);
}

TEST_F(Channel_Test, CountersStopAtTheTopOfCount) {
  File_Type File = Open_Out(New_Path());
  // Col is set directly, one below the top; three more characters would go two past it, but Col
  // stops at Count_Last.
  File->Col = Count_Last - 1;
  Put(File, "abc");
  EXPECT_EQ(Col(File), Count_Last);
  Put(File, 'x');
  EXPECT_EQ(Col(File), Count_Last);
  File->Line = Count_Last;
  File->Page = Count_Last;
  // With Line and Page both at the top, neither counter wraps or goes past Count_Last when more
  // line marks are written.
  File->Page_Length = Count_Last;
  New_Line(File, 2);
  EXPECT_EQ(Line(File), Count_Last);
  EXPECT_EQ(Page(File), Count_Last);
  Close(File);
}

}  // namespace
