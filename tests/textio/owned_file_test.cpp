// Owned_File on real files and on streams that really fail: the close at the end of the scope, moves,
// closes by other handles, and what becomes of a close that fails where nothing can be raised.
#include "orvane/textio/owned_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "orvane/frame/startup.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/named_files.hpp"
#include "orvane/textio/output.hpp"
#include "support/files.hpp"
#include "support/occurrence.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"

namespace orvane {
namespace {

using testing::As_Text;
using testing::Exists;
using testing::Is_On_Open_Files;
using testing::Read_File;
using testing::Run_Probe;
using testing::Scratch_Directory;
using testing::Write_File;

static_assert(!std::is_copy_constructible_v<Owned_File> && !std::is_copy_assignable_v<Owned_File>);
static_assert(std::is_nothrow_move_constructible_v<Owned_File> && std::is_nothrow_move_assignable_v<Owned_File>);
static_assert(std::is_nothrow_destructible_v<Owned_File>);

class Owned_Files : public orvane::testing::Channel_Fixture {
 protected:
  Scratch_Directory Scratch;
};

TEST_F(Owned_Files, TheChannelClosesAtTheEndOfTheScope) {
  const std::string Path = Scratch / "written";
  const AFCB* Record;
  std::string Temporary;
  {
    Owned_File F, T;
    Create(F, Out_File, Path);
    Create(T);
    Record = F;
    Temporary = File_Type(T)->Path;
    Put(F, "unfinished");
    Set_Output(F);
    EXPECT_TRUE(Is_On_Open_Files(Record));
    EXPECT_TRUE(Exists(Temporary));
  }
  EXPECT_FALSE(Is_On_Open_Files(Record));
  EXPECT_EQ(Read_File(Path), As_Text("unfinished\n"));
  EXPECT_FALSE(Exists(Temporary));
  EXPECT_EQ(Current_Output(), nullptr);
  EXPECT_EQ(Open_Files, Standard_Err);
}

TEST_F(Owned_Files, EveryOperationTakesTheOwner) {
  const std::string Path = Scratch / "lines";
  Owned_File F;
  EXPECT_FALSE(Is_Open(F));
  EXPECT_EQ(File_Type(F), nullptr);
  Create(F, Out_File, Path);
  EXPECT_TRUE(Is_Open(F));
  EXPECT_EQ(Name(F), Path);
  EXPECT_EQ(Form(F), "");
  Set_Line_Length(F, 4);
  Put_Line(F, "abcdef");
  EXPECT_EQ(Line(F), 3);
  Reset(F, In_File);
  Set_Input(F);
  EXPECT_EQ(Get_Line(), "abcd");
  char Buffer[8];
  std::size_t Last = 0;
  Get_Line(F, Buffer, Last);
  EXPECT_EQ(std::string(Buffer, Last), "ef");
  EXPECT_TRUE(End_Of_File(F));
  EXPECT_EQ(Mode(F), In_File);
  Close(F);
  EXPECT_FALSE(Is_Open(F));
  EXPECT_EQ(Read_File(Path), As_Text("abcd\nef\n"));

  Open(F, Append_File, Path);
  Put(F, "g");
  Close(F);
  EXPECT_EQ(Read_File(Path), As_Text("abcd\nef\ng\n"));
  Open(F, In_File, std::fopen(Path.c_str(), "r"), "on a stream");
  EXPECT_EQ(Name(F), "on a stream");
  EXPECT_OCCURRENCE(Delete(F), Use_Error, "textio-named_files: not opened by name: \"on a stream\"");
  Close(F);
  Open(F, In_File, Path);
  Delete(F);
  EXPECT_EQ(File_Type(F), nullptr);
  EXPECT_FALSE(Exists(Path));
}

TEST_F(Owned_Files, AnOwnerHoldsOneChannelAtATime) {
  const std::string Path = Scratch / "one";
  Owned_File F;
  Create(F, Out_File, Path);
  const File_Type Before = F;
  EXPECT_OCCURRENCE(Create(F), Status_Error, "textio-channel: the handle is open already");
  EXPECT_OCCURRENCE(Open(F, In_File, Path), Status_Error, "textio-channel: the handle is open already");
  EXPECT_EQ(File_Type(F), Before);
  // A failed open leaves an empty owner empty.
  Owned_File G;
  EXPECT_OCCURRENCE(Open(G, In_File, Scratch / "missing"), Name_Error,
                    "textio-named_files: no such file or directory: \"" + (Scratch / "missing") + "\"");
  EXPECT_EQ(File_Type(G), nullptr);
}

TEST_F(Owned_Files, MovesCarryTheChannel) {
  const std::string First = Scratch / "first", Second = Scratch / "second";
  Owned_File A;
  Create(A, Out_File, First);
  const File_Type Channel = A;
  Owned_File B(std::move(A));
  EXPECT_EQ(File_Type(A), nullptr);
  EXPECT_EQ(File_Type(B), Channel);

  Owned_File C;
  Create(C, Out_File, Second);
  Put(C, "replaced");
  C = std::move(B);  // C's own channel is closed first
  EXPECT_EQ(Read_File(Second), As_Text("replaced\n"));
  EXPECT_EQ(File_Type(C), Channel);
  EXPECT_EQ(File_Type(B), nullptr);
  auto& Same = C;
  C = std::move(Same);
  EXPECT_EQ(File_Type(C), Channel);

  // The channel follows its last owner: a close by another handle empties that one.
  File_Type Other = C;
  Close(Other);
  EXPECT_EQ(File_Type(C), nullptr);
  EXPECT_EQ(Read_File(First), "");

  // The same for an owner made by a move alone.
  Owned_File D;
  Create(D, Out_File, Second);
  Owned_File E(std::move(D));
  Other = E;
  Close(Other);
  EXPECT_EQ(File_Type(E), nullptr);
}

TEST_F(Owned_Files, AClosedChannelIsNotClosedAgain) {
  Owned_File Closed, Deleted, Shut_Down, Source;
  Create(Closed);
  Create(Deleted, Out_File, Scratch / "deleted");
  Create(Shut_Down, Out_File, Scratch / "shut down");
  Create(Source, Out_File, Scratch / "moved");
  Owned_File Moved(std::move(Source));
  File_Type Handle = Closed;
  Close(Handle);
  EXPECT_EQ(File_Type(Closed), nullptr);
  Handle = Deleted;
  Delete(Handle);
  EXPECT_EQ(File_Type(Deleted), nullptr);
  Finalize();
  EXPECT_EQ(File_Type(Shut_Down), nullptr);
  EXPECT_EQ(File_Type(Moved), nullptr);
  EXPECT_EQ(Read_File(Scratch / "shut down"), "");
  // The owners end here with nothing to close, and nothing was kept for the shutdown.
}

TEST_F(Owned_Files, DisownGivesUpTheChannel) {
  const std::string Path = Scratch / "kept";
  File_Type Kept;
  {
    Owned_File F;
    Create(F, Out_File, Path);
    Kept = F.Disown();
    EXPECT_EQ(File_Type(F), nullptr);
  }
  ASSERT_TRUE(Is_On_Open_Files(Kept));
  Put(Kept, "still open");
  Close(Kept);
  EXPECT_EQ(Read_File(Path), As_Text("still open\n"));
  Owned_File Empty;
  EXPECT_EQ(Empty.Disown(), nullptr);

  // The channel given up no longer knows the owner, which may hold another channel by then.
  Owned_File G;
  Create(G, Out_File, Path);
  File_Type Given_Up = G.Disown();
  Create(G, Out_File, Scratch / "second");
  const File_Type Second = G;
  Close(Given_Up);
  EXPECT_EQ(File_Type(G), Second);
}

// The close at the end of the scope fails: the channel goes all the same, and the shutdown raises the
// first failure with the owner's message.
TEST_F(Owned_Files, AFailedCloseAtTheEndOfTheScopeIsRaisedAtTheShutdown) {
  struct Case {
    const char* Name;
    std::function<void(Owned_File&, const std::string&)> Open_Failing;
    std::string Message;  // after: textio-owned_file: closing "NAME" failed:
  };
  const Case Cases[] = {
      {"a failing device refuses the buffer at the close",
       [](Owned_File& F, const std::string& Path) {
         Create(F, Out_File, Path);
         testing::Make_Stream_Fail(File_Type(F)->Stream);
         Put(F, "lost");
       },
       "s-fileio:272"},
      {"a failing device refuses the line mark",
       [](Owned_File& F, const std::string& Path) {
         Create(F, Out_File, Path);
         Make_Unbuffered(F);
         Put(F, "unfinished");
         testing::Make_Stream_Fail(File_Type(F)->Stream);
       },
       "a-textio:1194"},
      {"the descriptor was closed underneath",
       [](Owned_File& F, const std::string& Path) {
         Create(F, Out_File, Path);
         Put(F, "lost");
         testing::Close_Descriptor_Under(File_Type(F)->Stream);
       },
       "s-fileio:272"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = Scratch / "failing";
    const AFCB* Record;
    {
      Owned_File F;
      C.Open_Failing(F, Path);
      Record = F;
      Set_Output(F);
    }
    EXPECT_FALSE(Is_On_Open_Files(Record));
    EXPECT_EQ(Current_Output(), nullptr);
    EXPECT_OCCURRENCE(Finalize(), Device_Error,
                      "textio-owned_file: closing \"" + Path + "\" failed: " + C.Message);
    EXPECT_EQ(Open_Files, nullptr);
    Finalize();  // raised once
    Open_Standard_Channels();
  }
}

TEST_F(Owned_Files, OnlyTheFirstFailureIsKeptAndAnErrorUnderWayIsNotHidden) {
  const std::string Path = Scratch / "fine";
  try {
    Owned_File Fine, Second, First;  // they end in the opposite order
    Create(Fine, Out_File, Path);
    Create(Second, Out_File, Scratch / "second");
    testing::Make_Stream_Fail(File_Type(Second)->Stream);
    Put(Second, "second");
    Create(First);
    Put(First, "first");
    testing::Close_Descriptor_Under(File_Type(First)->Stream);
    Raise_Exception(Data_Error, "under way");  // the owners end while it travels: First, Second, Fine
  } catch (const Exception_Occurrence& X) {
    EXPECT_EQ(Exception_Message(X), "under way");
  }
  EXPECT_EQ(Read_File(Path), "");
  EXPECT_EQ(Open_Files, Standard_Err);
  try {
    Finalize();
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception_Occurrence& X) {
    const std::string Message(Exception_Message(X));
    // The temporary file, First.
    const char* Directory = std::getenv("TMPDIR");
    const std::string Temporary =
        (Directory != nullptr && *Directory != '\0' ? std::string(Directory) + "/"
                                                    : testing::System_Temporary_Directory()) +
        "orvane-";
    EXPECT_EQ(Message.rfind("textio-owned_file: closing \"" + Temporary, 0), 0u) << Message;
    EXPECT_TRUE(Message.ends_with("\" failed: s-fileio:272")) << Message;
  }
}

// A whole program under Run_Main: the report at the end, with exit status 1. The argument: the
// file to write.
std::string Run_Path;
struct Run_Case {
  const char* Name;
  void (*Body)();
  std::string Err;  // after the path, when not empty: " failed: s-fileio:272" and a line mark
  int Status;
};
const Run_Case Run_Cases[] = {
    {"closed at the end of the scope",
     [] {
       Owned_File F;
       Create(F, Out_File, Run_Path);
       Put_Line(F, "whole");
       Put("done");
     },
     "", 0},
    {"the close failed",
     [] {
       Owned_File F;
       Create(F, Out_File, Run_Path + "-lost");
       testing::Make_Stream_Fail(File_Type(F)->Stream);
       Put(F, "lost");
       Put("done");
     },
     "-lost\" failed: s-fileio:272\n", 1},
};

ORVANE_PROBE(owned_file_run) {
  Run_Path = Arguments.at(1);
  for (const Run_Case& C : Run_Cases)
    if (Arguments.at(0) == C.Name) return testing::Run_Frame_With(C.Body);
  return 125;
}

TEST(Owned_File_Run, AFailedCloseEndsTheRunWithAReport) {
  Scratch_Directory Scratch;
  const std::string Path = Scratch / "report";
  for (const Run_Case& C : Run_Cases) {
    SCOPED_TRACE(C.Name);
    const auto Result = Run_Probe("owned_file_run", {C.Name, Path});
    EXPECT_EQ(Result.Out, As_Text("done\n"));  // the standard output's line is ended before any report
    const std::string Err =
        C.Err.empty() ? "" : "\nraised PROGRAM_ERROR : textio-owned_file: closing \"" + Path + C.Err;
    EXPECT_EQ(Result.Err, As_Text(Err));
    EXPECT_EQ(Result.Exit_Status, C.Status);
  }
  EXPECT_EQ(Read_File(Path), As_Text("whole\n"));
}

}  // namespace
}  // namespace orvane
