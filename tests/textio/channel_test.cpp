// Channels on real files and streams that really fail: opening and closing, the list of open
// channels, the standard channels and the shutdown that closes them.
#include "orvane/textio/channel.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "orvane/textio/output.hpp"
#include "support/files.hpp"
#include "support/occurrence.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"

namespace {

using namespace orvane;
using orvane::testing::As_Text;
using orvane::testing::Failing_Stream;
using orvane::testing::Is_On_Open_Files;
using orvane::testing::Read_File;
using orvane::testing::Run_Options;
using orvane::testing::Run_Probe;
using orvane::testing::Stream_Setup;

class Channel_Test : public orvane::testing::Channel_Files {};

// Close adds a line mark only when the last line is unfinished. A '\n' put as a character leaves
// the column past 1, so Close still adds its own mark, giving "\n\n". In "r+" mode writing starts
// at offset 0 over "old": "x" and the added "\n" replace "ol", and "d" stays, giving "x\nd".
// Append mode writes after "old", and In_File leaves the file as it was.
TEST_F(Channel_Test, CloseEndsAnUnfinishedLine) {
  struct Case {
    const char* Name;
    File_Mode Mode;
    const char* How;
    std::function<void(File_Type)> Steps;
    std::string Bytes;  // the file held "old" before
  };
  const Case Cases[] = {
      {"nothing written: nothing added", Out_File, "w", [](File_Type) {}, ""},
      {"unfinished line", Out_File, "w", [](File_Type F) { Put(F, "abc"); }, "abc\n"},
      {"finished line", Out_File, "w",
       [](File_Type F) {
         Put(F, "abc");
         New_Line(F);
       },
       "abc\n"},
      {"line mark written as a character", Out_File, "w", [](File_Type F) { Put(F, '\n'); }, "\n\n"},
      {"first line of a second page", Out_File, "w", [](File_Type F) { New_Page(F); }, "\n\f"},
      {"append, nothing written", Append_File, "a", [](File_Type) {}, "old"},
      {"append, unfinished line", Append_File, "a", [](File_Type F) { Put(F, "abc"); }, "oldabc\n"},
      {"input and output, nothing written", Inout_File, "r+", [](File_Type) {}, "old"},
      {"input and output, unfinished line", Inout_File, "r+", [](File_Type F) { Put(F, "x"); }, "x\nd"},
      {"input", In_File, "r", [](File_Type) {}, "old"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = New_Path("old");
    File_Type F = Open_Out(Path, C.Mode, C.How);
    // Kept because Close sets F to null; it serves only to ask whether the record left the list of
    // open channels.
    const AFCB* Record = F;
    C.Steps(F);
    // Close takes the handle by reference and nulls it, whatever the mode.
    Close(F);
    EXPECT_EQ(F, nullptr);
    EXPECT_FALSE(Is_On_Open_Files(Record));
    EXPECT_EQ(Read_File(Path), C.Bytes);
  }
}

// New channels go to the head of the open list, so after the three opens it runs C, B, A, then the
// standard channels. Closing a channel that is both current output and current error sets both of
// those to null.
TEST_F(Channel_Test, CloseUnlinksAndLeavesTheOthers) {
  const std::string Path = New_Path();
  File_Type A = Open_Out(Path);
  File_Type B = Open_Out(New_Path());
  File_Type C = Open_Out(New_Path());
  ASSERT_EQ(Open_Files, C);
  Set_Output(B);
  Set_Error(B);
  Close(B);  // from the middle of the list
  EXPECT_EQ(Current_Output(), nullptr);
  EXPECT_EQ(Current_Error(), nullptr);
  EXPECT_EQ(Open_Files, C);
  // Unlinking B joins its neighbours: C now points forward to A, and A back to C.
  EXPECT_EQ(C->Next, A);
  EXPECT_EQ(A->Prev, C);
  Close(C);  // the head
  EXPECT_EQ(Open_Files, A);
  EXPECT_EQ(A->Prev, nullptr);
  Close(A);
  // With all three gone, the head is again standard error, the last standard channel chained.
  EXPECT_EQ(Open_Files, Standard_Err);
  // Nothing was written to A, and Close adds no line mark while the column is still 1.
  EXPECT_EQ(Read_File(Path), "");
}

TEST_F(Channel_Test, FailedStreamCloseRaisesWithTheChannelClosed) {
  // A buffered failing device takes the data and refuses it at the close; a closed descriptor
  // cannot be closed.
  File_Type Full = Open_On(Failing_Stream("w"));
  Put(Full, "abc");
  const AFCB* Record = Full;
  // The failure surfaces only at Close, when the buffered bytes reach a pipe with no reader; the
  // channel is still unlinked and the handle nulled.
  EXPECT_OCCURRENCE(Close(Full), Device_Error, "s-fileio:272");
  EXPECT_EQ(Full, nullptr);
  EXPECT_FALSE(Is_On_Open_Files(Record));

  File_Type Closed = Open_On_Closed_Descriptor(false);
  Record = Closed;
  EXPECT_OCCURRENCE(Close(Closed), Device_Error, "s-fileio:272");
  EXPECT_EQ(Closed, nullptr);
  EXPECT_FALSE(Is_On_Open_Files(Record));
  // Both failed closes leave the open list as it was before either channel was opened.
  EXPECT_EQ(Open_Files, Standard_Err);
}

TEST_F(Channel_Test, FailedLineEndingStillClosesTheChannel) {
  // The unfinished line is ended before the stream is closed; when that fails, the channel is
  // closed all the same, and the failure raised.
  const std::string Path = New_Path();
  File_Type F = Open_Out(Path);
  Make_Unbuffered(F);
  Put(F, "abc");
  // Flushes the stream, then puts the write end of a pipe with no reader on its descriptor: "abc"
  // is already in the file, and the line mark Close writes next fails.
  orvane::testing::Make_Stream_Fail(F->Stream);
  // Made current output so the test can show that Close resets it even when it raises.
  Set_Output(F);
  const AFCB* Record = F;
  EXPECT_OCCURRENCE(Close(F), Device_Error, "a-textio:1194");
  EXPECT_EQ(F, nullptr);
  EXPECT_FALSE(Is_On_Open_Files(Record));
  EXPECT_EQ(Current_Output(), nullptr);
  EXPECT_EQ(Open_Files, Standard_Err);
  // The file keeps "abc" without a line mark, since that write went to the pipe.
  EXPECT_EQ(Read_File(Path), "abc");
}

// Two channels on one stream with shared status: closing A leaves the stream open for B, and each
// close ends its own unfinished line, giving "a\nb\n".
TEST_F(Channel_Test, SharedStreamStaysOpenForTheOtherChannel) {
  const std::string Path = New_Path();
  std::FILE* Stream = std::fopen(Path.c_str(), "wb");
  ASSERT_NE(Stream, nullptr);
  File_Type A = nullptr, B = nullptr;
  Open(A, Out_File, Stream, "shared", Shared_Status_Type::Yes);
  Open(B, Out_File, Stream, "shared", Shared_Status_Type::Yes);
  Put(A, "a");
  Close(A);
  Put(B, "b");
  Close(B);
  EXPECT_EQ(Read_File(Path), "a\nb\n");
}

TEST_F(Channel_Test, StandardChannelsAfterInitialization) {
  struct Case {
    File_Type File;
    const char* Name;
    File_Mode Mode;
    std::FILE* Stream;
  };
  const Case Cases[] = {
      {Standard_In, "*stdin", In_File, stdin},
      {Standard_Out, "*stdout", Out_File, stdout},
      {Standard_Err, "*stderr", Out_File, stderr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_NE(C.File, nullptr);
    EXPECT_EQ(C.File->Name, C.Name);
    EXPECT_EQ(C.File->Form, "");
    EXPECT_EQ(C.File->Mode, C.Mode);
    EXPECT_EQ(C.File->Stream, C.Stream);
    EXPECT_TRUE(C.File->Is_System_File);
    EXPECT_TRUE(C.File->Is_Text_File);
    EXPECT_FALSE(C.File->Is_Temporary_File);
    EXPECT_EQ(C.File->Access_Method, 'T');
    EXPECT_EQ(C.File->Self, C.File);
    EXPECT_EQ(Page(C.File), 1);
    EXPECT_EQ(Line(C.File), 1);
    EXPECT_EQ(Col(C.File), 1);
    EXPECT_EQ(C.File->Line_Length, 0);
    EXPECT_EQ(C.File->Page_Length, 0);
  }
  // Chained standard input, output, error, each at the head.
  EXPECT_EQ(Open_Files, Standard_Err);
  // The three were chained in the order input, output, error, each pushed at the head, so the list
  // runs error, output, input.
  EXPECT_EQ(Standard_Err->Prev, nullptr);
  EXPECT_EQ(Standard_Err->Next, Standard_Out);
  EXPECT_EQ(Standard_Out->Prev, Standard_Err);
  EXPECT_EQ(Standard_Out->Next, Standard_In);
  EXPECT_EQ(Standard_In->Prev, Standard_Out);
  EXPECT_EQ(Standard_In->Next, nullptr);

  // A channel on a disk file is regular, and a new channel goes to the head; one on a pipe, as
  // Failing_Stream gives, is not regular, even in Append_File mode.
  File_Type F = Open_Out(New_Path());
  EXPECT_TRUE(F->Is_Regular_File);
  EXPECT_FALSE(F->Is_System_File);
  EXPECT_EQ(Open_Files, F);
  File_Type Device = Open_On(Failing_Stream("w"), Append_File);
  EXPECT_FALSE(Device->Is_Regular_File);
}

// Closing standard output nulls the handle and current output but leaves current error. It unlinks
// the record without freeing it, so Standard_Output() still returns it.
TEST_F(Channel_Test, AfterClosingStandardOutputCurrentOutputIsNull) {
  File_Type Handle = Standard_Output();
  Close(Handle);
  EXPECT_EQ(Handle, nullptr);
  EXPECT_EQ(Current_Output(), nullptr);
  EXPECT_EQ(Current_Error(), Standard_Err);
  EXPECT_NE(Standard_Output(), nullptr);  // the record stays in place
  EXPECT_EQ(Open_Files, Standard_Err);
  EXPECT_EQ(Standard_Err->Next, Standard_In);
  // Each output call through the null current output raises Status_Error; Col's check gives a
  // message of its own.
  EXPECT_OCCURRENCE(Put("x"), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE(Put('x'), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE(New_Line(), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE(Flush(), Status_Error, "s-fileio:187");
  EXPECT_OCCURRENCE((void)Col(), Status_Error, "s-fileio:163");

  // A second close of the same standard record leaves the list as it is.
  Handle = Standard_Output();
  // The record is already off the list, so this second Close changes no links and raises nothing.
  Close(Handle);
  EXPECT_EQ(Open_Files, Standard_Err);
  EXPECT_EQ(Standard_Err->Next, Standard_In);
  EXPECT_EQ(Standard_In->Prev, Standard_Err);
}

// Finalize closes every channel from the head, ending F's unfinished line as "last\n". It also
// clears current input, output and error and the list itself, so any output afterwards raises
// Status_Error.
TEST_F(Channel_Test, FinalizeClosesEveryChannelFromTheHead) {
  const std::string Path = New_Path();
  File_Type F = Open_Out(Path);
  Put(F, "last");
  Finalize();
  EXPECT_EQ(Open_Files, nullptr);
  EXPECT_EQ(Current_Output(), nullptr);
  EXPECT_EQ(Current_Error(), nullptr);
  EXPECT_EQ(Current_In, nullptr);
  EXPECT_EQ(Read_File(Path), "last\n");
  EXPECT_OCCURRENCE(Put("x"), Status_Error, "s-fileio:187");
}

// The real standard streams, in a process of their own.
struct Shutdown_Case {
  const char* Name;
  void (*Steps)();
  std::string Out;
};
// Putting an empty string leaves the column at 1, so shutdown adds no line mark and the output
// stays empty.
const Shutdown_Case Shutdown_Cases[] = {
    {"nothing written", [] {}, ""},
    {"unfinished line", [] { Put("abc"); }, "abc\n"},
    {"finished line",
     [] {
       Put("abc");
       New_Line();
     },
     "abc\n"},
    {"empty string", [] { Put(""); }, ""},
};

// Runs in a child process started by Run_Probe, and the first argument picks the case. An unknown
// name returns 125, so the test sees a nonzero exit status instead of a silent pass.
ORVANE_PROBE(shutdown) {
  for (const Shutdown_Case& C : Shutdown_Cases) {
    if (Arguments.at(0) != C.Name) continue;
    Open_Standard_Channels();
    C.Steps();
    Finalize();
    return 0;
  }
  return 125;
}

TEST(Standard_Channels, ShutdownEndsAnUnfinishedLineOnce) {
  for (const Shutdown_Case& C : Shutdown_Cases) {
    SCOPED_TRACE(C.Name);
    const auto Result = Run_Probe("shutdown", {C.Name});
    // The expected bytes pass through As_Text because the child's standard output is a text-mode
    // stream; each case must end its line exactly once.
    EXPECT_EQ(Result.Out, As_Text(C.Out));
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

// Standard output and standard error each hold an unfinished line when descriptor 2 is made to
// fail. Finalize closes from the head, so standard error goes first: its line mark fails, Finalize
// raises, and the two channels behind it are never closed. The summary goes to standard output
// after "out", which never got its line mark.
ORVANE_PROBE(error_closed_first) {
  Open_Standard_Channels();
  Put("out");
  Put(Standard_Error(), "e");
  orvane::testing::Make_Descriptor_Fail(2);
  std::string Summary;
  try {
    Finalize();
  } catch (const Exception_Occurrence& X) {
    Summary = "|" + std::string(Exception_Message(X));
  }
  // Standard error failed, and was closed all the same; the two others are still open.
  Summary += Open_Files == Standard_Out && Standard_Out->Next == Standard_In ? "|stdout, stdin" : "|?";
  Summary += Current_Err == nullptr && Current_Out == Standard_Out ? "|current" : "|?";
  // The exit status is 0 when the summary was written and 1 when fputs failed.
  return std::fputs(Summary.c_str(), stdout) < 0;
}

TEST(Standard_Channels, ErrorIsClosedFirstAndAFailedCloseStopsTheShutdown) {
  // Standard error is a file, then a failing device: its closing line mark fails, and standard
  // output, which would be closed next, never gets its own.
  const std::string Path = orvane::testing::New_File("orvane_stderr_");
  Run_Options Options;
  // Standard error goes to a file so the bytes written before the failure can be checked: "e" with
  // no line mark.
  Options.Stderr = Stream_Setup::File(Path);
  const auto Result = Run_Probe("error_closed_first", {}, Options);
  EXPECT_EQ(Result.Out, "out|a-textio:1194|stdout, stdin|current");
  EXPECT_EQ(Read_File(Path), "e");
  EXPECT_EQ(Result.Exit_Status, 0);
  std::remove(Path.c_str());
}

// A null stream raises Use_Error before anything is opened, and the handle stays null.
TEST_F(Channel_Test, OpenRefusesANullStream) {
  File_Type File = nullptr;
  EXPECT_OCCURRENCE(Open(File, Out_File, nullptr), Use_Error, "textio-channel: no stream to open");
  EXPECT_EQ(File, nullptr);
}

}  // namespace
