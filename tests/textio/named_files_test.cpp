// Channels opened by name on real files, directories, a FIFO and temporary files: what each mode
// does to the file, the counters, Reset and Delete, and every error with its exact message.
#include "orvane/textio/named_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "orvane/textio/input.hpp"
#include "orvane/textio/output.hpp"
#include "support/allocation.hpp"
#include "support/files.hpp"
#include "support/occurrence.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"
#include "support/streams.hpp"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvane {
namespace {

using testing::As_Text;
using testing::Exists;
using testing::Is_On_Open_Files;
using testing::Read_File;
using testing::Run_Probe;
using testing::Scratch_Directory;
using testing::Write_File;

// The files hold text as the platform writes it: the tests write their own files so, and expect
// the channels' files so.
void Write_Text(const std::string& Path, const std::string& Text) { Write_File(Path, As_Text(Text)); }

// What a call raised, as "IDENTITY message", or "" when it raised nothing.
std::string Outcome(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const Exception_Occurrence& X) {
    return std::string(Exception_Name(X)) + " " + std::string(Exception_Message(X));
  }
  return "";
}

const std::string Name_Err = "ZUN.IO_EXCEPTIONS.NAME_ERROR textio-named_files: ";
const std::string Use_Err = "ZUN.IO_EXCEPTIONS.USE_ERROR textio-named_files: ";

// Sets an environment variable (unsets it for null) until the end of the scope.
class Environment_Setting {
 public:
  Environment_Setting(const char* Variable, const char* Value) : Variable(Variable) {
    const char* Old = std::getenv(Variable);
    Had_Value = Old != nullptr;
    if (Had_Value) Old_Value = Old;
    testing::Set_Environment(Variable, Value);
  }
  ~Environment_Setting() { testing::Set_Environment(Variable, Had_Value ? Old_Value.c_str() : nullptr); }

 private:
  const char* Variable;
  bool Had_Value;
  std::string Old_Value;
};

class Named_Files : public orvane::testing::Channel_Fixture {
 protected:
  Scratch_Directory Scratch;
};

// Create truncates in every mode. A file that held "old\n" is empty right after Create, even for
// In_File and Append_File. Close adds a line mark only when a line was begun.
TEST_F(Named_Files, CreateMakesTheFileOrEmptiesIt) {
  struct Case {
    const char* Name;
    File_Mode Mode;
    bool Existed;  // the file held "old\n" before
    std::function<void(File_Type)> Steps;
    std::string Bytes;
  };
  const Case Cases[] = {
      {"new file, Out_File", Out_File, false, [](File_Type F) { Put_Line(F, "first"); }, "first\n"},
      {"old file, Out_File", Out_File, true, [](File_Type F) { Put(F, "new"); }, "new\n"},
      {"nothing written: it stays empty", Out_File, true, [](File_Type) {}, ""},
      {"old file, Append_File", Append_File, true, [](File_Type F) { Put_Line(F, "x"); }, "x\n"},
      {"Append_File, nothing written", Append_File, false, [](File_Type) {}, ""},
      {"old file, In_File: empty, nothing to read", In_File, true,
       [](File_Type F) {
         EXPECT_TRUE(End_Of_File(F));
         EXPECT_OCCURRENCE(Get_Line(F), End_Error, "textio-input: no line left to get");
       },
       ""},
      {"old file, Inout_File", Inout_File, true, [](File_Type F) { Put(F, "rw"); }, "rw\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // All cases share one path, so each case first puts the file in the state its Existed flag
    // names.
    const std::string Path = Scratch / "created";
    if (C.Existed)
      Write_Text(Path, "old\n");
    else
      std::remove(Path.c_str());
    File_Type F = nullptr;
    Create(F, C.Mode, Path);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(Name(F), Path);
    EXPECT_EQ(Form(F), "");
    EXPECT_EQ(Mode(F), C.Mode);
    // The channel just made is the new head of the Open_Files list.
    EXPECT_EQ(Open_Files, F);
    EXPECT_TRUE(F->Is_Regular_File);
    EXPECT_FALSE(F->Is_Temporary_File);
    EXPECT_FALSE(F->Is_System_File);
    // Self points back to the record itself on a channel opened by name.
    EXPECT_EQ(F->Self, F);
    EXPECT_EQ(Page(F), 1);
    EXPECT_EQ(Line(F), 1);
    EXPECT_EQ(Col(F), 1);
    // This is checked before the case's steps run: Create has already emptied an old file,
    // whatever the mode.
    EXPECT_EQ(Read_File(Path), "");
    C.Steps(F);
    Close(F);
    EXPECT_EQ(F, nullptr);
    // Close ends a begun line. The "old file, Out_File" case puts "new" with no line mark, and the
    // file ends up "new\n"; a case that wrote nothing stays empty.
    EXPECT_EQ(Read_File(Path), As_Text(C.Bytes));
  }
}

// Unlike Create, Open keeps the file in every mode but Out_File. Each case starts from "ab\ncd\n",
// written again before it.
TEST_F(Named_Files, OpenUsesTheFileAsItsModeSays) {
  struct Case {
    const char* Name;
    File_Mode Mode;
    std::function<void(File_Type)> Steps;
    std::string Bytes;  // the file held "ab\ncd\n" before
  };
  const Case Cases[] = {
      {"In_File reads from the start", In_File,
       [](File_Type F) {
         EXPECT_EQ(Get_Line(F), "ab");
         EXPECT_EQ(Line(F), 2);
         // Writing on an In_File channel is refused with Mode_Error, and the unchanged bytes after
         // Close show nothing reached the file.
         EXPECT_OCCURRENCE(Put(F, "x"), Mode_Error, "s-fileio:189");
       },
       "ab\ncd\n"},
      {"Out_File empties the file and writes from the start", Out_File, [](File_Type F) { Put_Line(F, "new"); },
       "new\n"},
      {"Append_File writes at the end", Append_File,
       [](File_Type F) {
         Put(F, "ef");
         // Col counts from 1, so after the two characters "ef" it stands at 3.
         EXPECT_EQ(Col(F), 3);
         EXPECT_OCCURRENCE(Get_Line(F), Mode_Error, "s-fileio:176");
       },
       "ab\ncd\nef\n"},
      {"Inout_File reads from the start", Inout_File, [](File_Type F) { EXPECT_EQ(Get_Line(F), "ab"); },
       "ab\ncd\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = Scratch / "existing";
    Write_Text(Path, "ab\ncd\n");
    File_Type F = nullptr;
    Open(F, C.Mode, Path);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(Name(F), Path);
    EXPECT_EQ(Mode(F), C.Mode);
    EXPECT_EQ(Open_Files, F);
    C.Steps(F);
    Close(F);
    // For Append_File, the expected "ab\ncd\nef\n" shows two things: writing began after the old
    // text, and Close ended the "ef" line.
    EXPECT_EQ(Read_File(Path), As_Text(C.Bytes));
  }
}

// The first and last characters of a long name, as messages show it.
std::string Cut(const std::string& Name) { return Name.substr(0, 58) + "..." + Name.substr(Name.size() - 59); }

// Every refused Open or Create must leave the handle null and the Open_Files list as it was. The
// message quotes the name, with NUL and control characters shown as '?' and long names shortened
// by Cut.
TEST_F(Named_Files, ErrorsNameTheFileAndLeaveTheHandleAlone) {
  const std::string Directory = Scratch.Path();
  const std::string Missing = Scratch / "missing";
  const std::string Plain = Scratch / "plain";
  Write_File(Plain, "text\n");
  // One directory component of 300 bytes and a last one of 5000 bytes; the expected message shows
  // the whole name shortened by Cut.
  const std::string Long = Directory + "/" + std::string(300, 'n') + "/" + std::string(5000, 'z');
  // Cut would split an "é" on each side. The first 58 bytes are 57 'a' plus the first byte of the
  // first "é". The last 59 bytes are the second byte of the second "é" plus 58 'c'. The expected
  // message drops both halves, leaving 57 'a', "..." and 58 'c'.
  const std::string Multibyte = std::string(57, 'a') + "\xc3\xa9" + std::string(4000, 'b') + "\xc3\xa9" +
                                std::string(58, 'c');  // each cut falls inside an "é"

  struct Case {
    const char* Name;
    std::function<void(File_Type&)> Call;
    std::string Result;
  };
  // POSIX finds a name too long, and takes any byte but '/' and NUL; Windows refuses control
  // characters in a name, and finds no file under a directory name too long.
#if defined(_WIN32)
  const std::string Too_Long = "no such file or directory", Control_Characters = "bad name";
#else
  // Only these two cases expect different reasons on the two platforms; the rest of the table
  // holds on both.
  const std::string Too_Long = "bad name", Control_Characters = "no such file or directory";
#endif
  // A vector, not an array, so the platform's own cases can be appended below.
  std::vector<Case> Cases = {
      {"Open, no such file", [&](File_Type& F) { Open(F, In_File, Missing); },
       Name_Err + "no such file or directory: \"" + Missing + "\""},
      {"Open Out_File, no such file", [&](File_Type& F) { Open(F, Out_File, Missing); },
       Name_Err + "no such file or directory: \"" + Missing + "\""},
      {"Open Append_File, no such file", [&](File_Type& F) { Open(F, Append_File, Missing); },
       Name_Err + "no such file or directory: \"" + Missing + "\""},
      {"Create in a missing directory", [&](File_Type& F) { Create(F, Out_File, Missing + "/new"); },
       Name_Err + "no such file or directory: \"" + Missing + "/new\""},
      {"Open, empty name", [](File_Type& F) { Open(F, In_File, ""); }, Name_Err + "bad name: \"\""},
      {"Open, a NUL inside", [&](File_Type& F) { Open(F, In_File, Plain + std::string(1, '\0') + "x"); },
       Name_Err + "bad name: \"" + Plain + "?x\""},
      {"Create, a NUL inside", [&](File_Type& F) { Create(F, Out_File, std::string("a\0b", 3)); },
       Name_Err + "bad name: \"a?b\""},
      {"a name too long, cut in the message", [&](File_Type& F) { Create(F, Out_File, Long); },
       Name_Err + Too_Long + ": \"" + Cut(Long) + "\""},
      {"a long name cut between characters", [&](File_Type& F) { Open(F, In_File, Multibyte); },
       Name_Err + Too_Long + ": \"" + std::string(57, 'a') + "..." + std::string(58, 'c') + "\""},
      {"control characters shown as '?'", [&](File_Type& F) { Open(F, In_File, Missing + "\n\r\x1b\x7f"); },
       Name_Err + Control_Characters + ": \"" + Missing + "????\""},
      {"Open In_File, a directory", [&](File_Type& F) { Open(F, In_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Open Inout_File, a directory", [&](File_Type& F) { Open(F, Inout_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Open Out_File, a directory", [&](File_Type& F) { Open(F, Out_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Open Append_File, a directory", [&](File_Type& F) { Open(F, Append_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Create In_File, a directory", [&](File_Type& F) { Create(F, In_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Create Out_File, a directory", [&](File_Type& F) { Create(F, Out_File, Directory); },
       Use_Err + "is a directory: \"" + Directory + "\""},
      {"Create, an unknown form", [&](File_Type& F) { Create(F, Out_File, Missing, "shared=yes"); },
       Use_Err + "unknown form: \"shared=yes\""},
      {"Open, an unknown form before the name", [&](File_Type& F) { Open(F, In_File, "", "x\ny"); },
       Use_Err + "unknown form: \"x?y\""},
      {"a temporary file, an unknown form", [&](File_Type& F) { Create(F, Out_File, "", " "); },
       Use_Err + "unknown form: \" \""},
  };
#if !defined(_WIN32)
  // Names that only a POSIX file system refuses so: a plain file under a path, and a link to itself.
  const std::string Loop = Scratch / "loop";
  // A symbolic link that names itself, so following it never ends; opening it is expected to give
  // a bad name.
  ASSERT_EQ(symlink(Loop.c_str(), Loop.c_str()), 0);
  // A path that goes through a regular file as if it were a directory is a bad name here.
  Cases.push_back({"a file used as a directory", [&](File_Type& F) { Open(F, In_File, Plain + "/x"); },
                   Name_Err + "bad name: \"" + Plain + "/x\""});
  Cases.push_back(
      {"a loop of links", [&](File_Type& F) { Open(F, In_File, Loop); }, Name_Err + "bad name: \"" + Loop + "\""});
#else
  // Windows looks for the directory a file's name seems to be.
  Cases.push_back({"a file used as a directory", [&](File_Type& F) { Open(F, In_File, Plain + "/x"); },
                   Name_Err + "no such file or directory: \"" + Plain + "/x\""});
#endif
  // Head is taken before any case runs, and each refused call must leave it unchanged.
  const AFCB* const Head = Open_Files;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    File_Type F = nullptr;
    // The lambda captures F by reference, so the check on the next line reads the handle C.Call
    // was given.
    EXPECT_EQ(Outcome([&] { C.Call(F); }), C.Result);
    EXPECT_EQ(F, nullptr);
    EXPECT_EQ(Open_Files, Head);
  }
  // The "unknown form" case used Missing as its name, so the form was refused before any file was
  // made. The case with an empty name and a bad form shows the form is checked before the name as
  // well.
  EXPECT_FALSE(Exists(Missing));  // not even the unknown form made it
  // No case changed Plain, whatever mode it was opened in.
  EXPECT_EQ(Read_File(Plain), "text\n");
}

// An open handle is refused before anything else is looked at. With a new name, no name, the same
// name, a bad form or an open stream, the outcome is the same Status_Error.
TEST_F(Named_Files, AnOpenHandleIsRefused) {
  const std::string Path = Scratch / "first", Other = Scratch / "second";
  File_Type F = nullptr;
  Create(F, Out_File, Path);
  const File_Type Before = F;
  // Starts a line on the open channel, so the final contents show the refused calls did not
  // disturb it.
  Put(F, "kept");
  const std::string Message = "ZUN.IO_EXCEPTIONS.STATUS_ERROR textio-channel: the handle is open already";
  EXPECT_EQ(Outcome([&] { Create(F, Out_File, Other); }), Message);
  EXPECT_EQ(Outcome([&] { Create(F); }), Message);
  EXPECT_EQ(Outcome([&] { Open(F, In_File, Path); }), Message);
  // With a null handle, the bad form would be a Use_Error; here the open handle is reported
  // instead.
  EXPECT_EQ(Outcome([&] { Open(F, Out_File, Path, "bad form"); }), Message);  // the handle comes first
  // The overload taking a std::FILE* is refused the same way, and the stream stays the test's to
  // close.
  std::FILE* Stream = std::fopen(Path.c_str(), "r");
  EXPECT_EQ(Outcome([&] { Open(F, In_File, Stream); }), Message);
  std::fclose(Stream);
  EXPECT_EQ(F, Before);
  // The refused Create under Other made no file.
  EXPECT_FALSE(Exists(Other));
  Close(F);
  // "kept" had no line mark, and Close ended it.
  EXPECT_EQ(Read_File(Path), As_Text("kept\n"));
}

#if !defined(_WIN32)
// Root passes every permission check, so the calls run in a process without root's powers. The
// arguments: the file that cannot be read, the one that cannot be written, the directory that
// takes no new file.
ORVANE_PROBE(no_permission) {
  // Under root the probe first drops to a non-root group id and then user id; the group goes
  // first, since after giving up root the process could no longer change it. Exit status 2 marks a
  // failed drop.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
  // Static, so the capture-free lambdas in Calls can reach the paths.
  static std::vector<std::string> Paths;
  Paths = Arguments;
  std::string Seen;
  // The six calls give the six expected lines in order: the unreadable file, three write attempts
  // on the read-only file, a new file in the shut directory, and a Reset to writing.
  const std::function<void(File_Type&)> Calls[] = {
      [](File_Type& F) { Open(F, In_File, Paths[0]); },
      [](File_Type& F) { Open(F, Out_File, Paths[1]); },
      [](File_Type& F) { Open(F, Append_File, Paths[1]); },
      [](File_Type& F) { Create(F, Out_File, Paths[1]); },
      [](File_Type& F) { Create(F, Out_File, Paths[2] + "/new"); },
      [](File_Type& F) {
        // The read-only file still opens for reading. Skip_Line moves the position, so a Reset
        // that went back to the start can be told apart from one that left the channel alone.
        Open(F, In_File, Paths[1]);
        Skip_Line(F);
        try {
          Reset(F, Out_File);
        } catch (const Exception_Occurrence&) {
          // Still open for reading, where it was.
          if (Mode(F) == In_File && Page(F) == 2) throw;
        }
      },
  };
  // Each call starts from a null handle, and every outcome, empty or not, takes one line of Seen.
  for (const auto& Call : Calls) {
    File_Type F = nullptr;
    Seen += Outcome([&] { Call(F); }) + "\n";
  }
  // The lines go straight to descriptor 1 for the parent to compare; exit status 1 marks a failed
  // write.
  return write(1, Seen.data(), Seen.size()) < 0 ? 1 : 0;
}
#endif

TEST_F(Named_Files, NoPermissionIsAUseError) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: it takes reading and writing away with permission bits, which Windows does "
                  "not have, and Wine run as root writes a read-only file all the same";
#else
  const std::string Locked = Scratch / "locked", Read_Only = Scratch / "read-only", Shut = Scratch / "shut";
  Write_File(Locked, "secret\n");
  Write_File(Read_Only, "fixed\n");
  // Scratch is opened up to others, so the probe, possibly running under another user id, can
  // reach the files inside.
  ASSERT_EQ(chmod(Scratch.Path().c_str(), 0755), 0);
  // Mode 0 takes every permission bit away, so the probe cannot read Locked.
  ASSERT_EQ(chmod(Locked.c_str(), 0), 0);
  ASSERT_EQ(chmod(Read_Only.c_str(), 0444), 0);
  // A directory without write permission takes no new entry, so Create inside it is refused.
  ASSERT_EQ(mkdir(Shut.c_str(), 0555), 0);
  const auto Result = Run_Probe("no_permission", {Locked, Read_Only, Shut});
  EXPECT_EQ(Result.Exit_Status, 0);
  EXPECT_EQ(Result.Out, Use_Err + "no permission: \"" + Locked + "\"\n" +         //
                            Use_Err + "no permission: \"" + Read_Only + "\"\n" +  //
                            Use_Err + "no permission: \"" + Read_Only + "\"\n" +  //
                            Use_Err + "no permission: \"" + Read_Only + "\"\n" +  //
                            Use_Err + "no permission: \"" + Shut + "/new\"\n" +   //
                            Use_Err + "no permission: \"" + Read_Only + "\"\n");
  // The refused Out_File open and Create did not empty the read-only file.
  EXPECT_EQ(Read_File(Read_Only), "fixed\n");
#endif
}

#if !defined(_WIN32)
// No descriptor left: every one above the standard three is taken away. The argument: the file.
ORVANE_PROBE(no_descriptor_left) {
  // Closes every descriptor from 3 to 1023, leaving only the standard three. With the limit below,
  // any open needs a fourth descriptor and fails.
  for (int Fd = 3; Fd < 1024; ++Fd) close(Fd);
  // The soft and hard limits are both 3, so only descriptors 0 to 2 can be in use.
  const rlimit Limit{3, 3};
  if (setrlimit(RLIMIT_NOFILE, &Limit) != 0) return 2;
  File_Type F = nullptr;
  // The appended "|null" shows the handle stayed null after the failure; any other handle gives
  // "|?".
  const std::string Seen = Outcome([&] { Open(F, In_File, Arguments.at(0)); }) + (F == nullptr ? "|null" : "|?");
  return write(1, Seen.data(), Seen.size()) < 0 ? 1 : 0;
}
#endif

TEST_F(Named_Files, AnyOtherFailureToOpenIsAUseError) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: it runs out of descriptors with a resource limit, which Windows does not have";
#else
  const std::string Path = Scratch / "plain";
  Write_File(Path, "");
  const auto Result = Run_Probe("no_descriptor_left", {Path});
  // A failure that is no missing name, permission or directory problem is reported as the general
  // "cannot open" Use_Error.
  EXPECT_EQ(Result.Out, Use_Err + "cannot open: \"" + Path + "\"|null");
#endif
}

// Create with no name makes a temporary file in TMPDIR. Its Name is empty, its path starts with
// TMPDIR and "/orvane-", and the file goes away with Close, Delete or the shutdown.
TEST_F(Named_Files, ATemporaryFileLivesAsLongAsItsChannel) {
  File_Type F = nullptr;
  {
    // TMPDIR matters only while Create runs. The setting ends with the scope, and the checks after
    // it use the path the channel kept.
    const Environment_Setting In_Scratch("TMPDIR", Scratch.Path().c_str());
    Create(F);
  }
  ASSERT_NE(F, nullptr);
  const std::string Path(F->Path);
  EXPECT_EQ(Path.rfind(Scratch.Path() + "/orvane-", 0), 0u) << Path;
  // Name gives "" for a temporary file, although the file has a path on disk.
  EXPECT_EQ(Name(F), "");
  EXPECT_EQ(Form(F), "");
  EXPECT_EQ(Mode(F), Out_File);
  EXPECT_TRUE(F->Is_Temporary_File);
  EXPECT_TRUE(F->Is_Regular_File);
  EXPECT_EQ(Open_Files, F);
#if !defined(_WIN32)  // Windows gives a new file its directory's access rules
  struct stat Status;
  ASSERT_EQ(stat(Path.c_str(), &Status), 0);
  // Only the owner may read and write the temporary file.
  EXPECT_EQ(Status.st_mode & 0777, 0600u);
#endif

  // Written, read back, written again.
  Put_Line(F, "one");
  Put(F, "two");
  // Resetting to In_File first ends the unfinished "two" line, so "two" reads back as a whole
  // line.
  Reset(F, In_File);
  EXPECT_EQ(Get_Line(F), "one");
  EXPECT_EQ(Get_Line(F), "two");
  EXPECT_TRUE(End_Of_File(F));
  // Append_File keeps what was written; after the next Reset, skipping two lines reaches the new
  // "three".
  Reset(F, Append_File);
  Put_Line(F, "three");
  Reset(F, In_File);
  Skip_Line(F, 2);
  EXPECT_EQ(Get_Line(F), "three");
  EXPECT_EQ(Read_File(Path), As_Text("one\ntwo\nthree\n"));
  Close(F);
  // Close removed the temporary file.
  EXPECT_FALSE(Exists(Path));

  // Without TMPDIR, or with an empty one, in the system's directory (/tmp). Delete removes the file
  // too, and so does the shutdown.
  for (const char* Value : {static_cast<const char*>(nullptr), ""}) {
    const Environment_Setting Setting("TMPDIR", Value);
    Create(F, Inout_File);
    const std::string Deleted(F->Path);
    // System_Temporary_Directory() is joined straight to "orvane-", so the expected prefix relies
    // on it ending in a separator.
    EXPECT_EQ(Deleted.rfind(testing::System_Temporary_Directory() + "orvane-", 0), 0u) << Deleted;
    // On a temporary file, Delete closes the channel and removes the file.
    Delete(F);
    EXPECT_EQ(F, nullptr);
    EXPECT_FALSE(Exists(Deleted));
  }
  const Environment_Setting In_Scratch("TMPDIR", Scratch.Path().c_str());
  Create(F, In_File);
  const std::string Last(F->Path);
  EXPECT_TRUE(Exists(Last));
  // After Finalize the list is empty, and the last temporary file has gone with its channel.
  Finalize();
  EXPECT_FALSE(Exists(Last));
  EXPECT_EQ(Open_Files, nullptr);
}

// A TMPDIR that names a missing directory leaves nowhere to make the file. Create raises
// Use_Error, keeps the handle null and adds nothing to the list.
TEST_F(Named_Files, NoTemporaryFileWhereNoneCanBeMade) {
  const Environment_Setting Nowhere("TMPDIR", (Scratch / "missing").c_str());
  File_Type F = nullptr;
  EXPECT_OCCURRENCE(Create(F), Use_Error, "textio-named_files: cannot make a temporary file");
  EXPECT_EQ(F, nullptr);
  // With no named channel open, Standard_Err is the head of the list.
  EXPECT_EQ(Open_Files, Standard_Err);
}

TEST_F(Named_Files, AFailedShutdownStillRemovesTheTemporaryFiles) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: Windows removes no file that is still open, and the channel is";
#endif
  File_Type Temporary = nullptr, Full = nullptr;
  Create(Temporary);
  const std::string Path(Temporary->Path);
  Create(Full, Out_File, Scratch / "full");
  // Put happens before the stream is made to fail, so only the line mark that Finalize adds meets
  // the failure.
  Make_Unbuffered(Full);
  Put(Full, "x");
  testing::Make_Stream_Fail(Full->Stream);
  // Full, at the head, cannot end its line: it is closed all the same, and the shutdown stops there.
  EXPECT_OCCURRENCE(Finalize(), Device_Error, "a-textio:1194");
  // Full is off the list although its close failed. Temporary, opened before it, is left as the
  // head.
  EXPECT_EQ(Open_Files, Temporary);
  // The temporary file is off the disk although its channel is still listed.
  EXPECT_FALSE(Exists(Path));
}

// After any Reset the page, line and column are back at 1, and the pending mark flags are cleared.
// A line length set before stays, and an unfinished output line is ended first.
TEST_F(Named_Files, ResetGoesBackToTheStart) {
  struct Case {
    const char* Name;
    File_Mode From;
    std::function<void(File_Type)> Before;  // on the channel opened in From, on "ab\ncd\n"
    File_Mode To;
    std::function<void(File_Type)> After;
    std::string Bytes;  // after Close
  };
  const Case Cases[] = {
      {"In_File again: from the start, pending marks dropped", In_File,
       [](File_Type F) {
         EXPECT_EQ(Get_Line(F), "ab");
         char C;
         Get(F, C);
         EXPECT_FALSE(End_Of_File(F));  // d is pushed back
         Get(F, C);
         EXPECT_TRUE(End_Of_File(F));  // Past line mark
       },
       In_File, [](File_Type F) { EXPECT_EQ(Get_Line(F), "ab"); }, "ab\ncd\n"},
      {"Out_File again: emptied, the old line ended first", Out_File, [](File_Type F) { Put(F, "xy"); }, Out_File,
       [](File_Type F) { Put(F, "z"); }, "z\n"},
      {"Out_File again from a second page: back to page 1", Out_File,
       [](File_Type F) {
         New_Page(F);
         Put(F, "xy");
         EXPECT_EQ(Page(F), 2);
       },
       Out_File, [](File_Type F) { Put(F, "z"); }, "z\n"},
      {"Append_File again: at the end", Append_File, [](File_Type F) { Put(F, "ef"); }, Append_File,
       [](File_Type F) { Put_Line(F, "gh"); }, "ab\ncd\nef\ngh\ngh\n"},
      {"Inout_File again: from the start", Inout_File, [](File_Type F) { EXPECT_EQ(Get_Line(F), "ab"); },
       Inout_File, [](File_Type F) { EXPECT_EQ(Get_Line(F), "ab"); }, "ab\ncd\n"},
      {"Out_File to In_File: the line ended, then read", Out_File, [](File_Type F) { Put(F, "new"); }, In_File,
       [](File_Type F) {
         EXPECT_EQ(Get_Line(F), "new");
         EXPECT_TRUE(End_Of_File(F));
       },
       "new\n"},
      {"Out_File to In_File with nothing written: still empty", Out_File, [](File_Type) {}, In_File,
       [](File_Type F) { EXPECT_TRUE(End_Of_File(F)); }, ""},
      {"In_File to Out_File: emptied", In_File, [](File_Type F) { EXPECT_EQ(Get_Line(F), "ab"); }, Out_File,
       [](File_Type F) { Put_Line(F, "1"); }, "1\n"},
      {"In_File to Append_File", In_File, [](File_Type) {}, Append_File, [](File_Type F) { Put(F, "ef"); },
       "ab\ncd\nef\n"},
      {"Append_File to In_File", Append_File, [](File_Type F) { Put(F, "ef"); }, In_File,
       [](File_Type F) {
         Skip_Line(F, 2);
         EXPECT_EQ(Get_Line(F), "ef");
       },
       "ab\ncd\nef\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = Scratch / "reset";
    Write_Text(Path, "ab\ncd\n");
    File_Type F = nullptr;
    Open(F, C.From, Path);
    // The line length is set only on channels opened for writing. The check below expects 0 for
    // In_File channels and 40 for the others, kept across the reset.
    if (C.From != In_File) Set_Line_Length(F, 40);
    C.Before(F);
    // For Append_File the bytes build up in steps. Before puts "ef", and Reset ends that line.
    // After adds "gh\n". Since From equals To, a second Reset and After add another "gh\n", giving
    // "ab\ncd\nef\ngh\ngh\n".
    Reset(F, C.To);
    EXPECT_EQ(Mode(F), C.To);
    EXPECT_EQ(Page(F), 1);
    EXPECT_EQ(Line(F), 1);
    EXPECT_EQ(Col(F), 1);
    // The first case leaves the reader just before the last line mark; Reset must drop whatever
    // mark was pending.
    EXPECT_FALSE(F->Before_LM);
    EXPECT_FALSE(F->Before_LM_PM);
    EXPECT_TRUE(F->Is_Regular_File);
    EXPECT_EQ(F->Line_Length, C.From == In_File ? 0 : 40);  // the lengths stay
    EXPECT_EQ(Open_Files, F);
    C.After(F);
    // Reset with no mode keeps the current mode, so it is only tried where the case's two modes
    // are the same.
    if (C.From == C.To) {
      Reset(F);  // the form without a mode keeps the mode
      EXPECT_EQ(Mode(F), C.To);
      C.After(F);
    }
    Close(F);
    // For Out_File to Out_File, each reset empties the file again. Only the last "z" stays, ended
    // by Close: "z\n".
    EXPECT_EQ(Read_File(Path), As_Text(C.Bytes));
  }
}

// A refused Reset leaves the channel's mode, and where the test reads on, its position, as they
// were.
TEST_F(Named_Files, ResetRefusalsLeaveTheChannelAsItWas) {
  File_Type Null = nullptr;
  // A null handle is a Status_Error, with or without a mode.
  EXPECT_OCCURRENCE(Reset(Null), Status_Error, "s-fileio:163");
  EXPECT_OCCURRENCE(Reset(Null, In_File), Status_Error, "s-fileio:163");
  EXPECT_OCCURRENCE(Reset(Standard_Out, Out_File), Use_Error,
                    "textio-named_files: not opened by name: \"*stdout\"");
  EXPECT_OCCURRENCE(Reset(Standard_In), Use_Error, "textio-named_files: not opened by name: \"*stdin\"");
  EXPECT_EQ(Mode(Standard_Out), Out_File);

  const std::string Path = Scratch / "plain";
  Write_File(Path, "ab\ncd\n");
  File_Type On_Stream = nullptr;
  // A channel over a caller's stream has only its label to show. Reset needs a name it can open
  // again, so it is refused.
  Open(On_Stream, In_File, std::fopen(Path.c_str(), "r"), "a label");
  EXPECT_OCCURRENCE(Reset(On_Stream, Out_File), Use_Error, "textio-named_files: not opened by name: \"a label\"");

#if !defined(_WIN32)  // Windows removes no file that is open, and has no FIFO to open by name
  // The file went away: it cannot be opened again, and the channel reads on where it was.
  File_Type F = nullptr;
  Open(F, In_File, Path);
  EXPECT_EQ(Get_Line(F), "ab");
  // The name is removed while the channel still holds the file open.
  ASSERT_EQ(unlink(Path.c_str()), 0);
  // Reset opens again by name, so the removed name gives Name_Error. The old stream stays in use,
  // and the next Get_Line still reads "cd".
  EXPECT_OCCURRENCE(Reset(F, Append_File), Name_Error,
                    "textio-named_files: no such file or directory: \"" + Path + "\"");
  EXPECT_EQ(Mode(F), In_File);
  EXPECT_EQ(Line(F), 2);
  EXPECT_EQ(Get_Line(F), "cd");

  // A FIFO cannot go back to its start.
  const std::string Fifo = Scratch / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  File_Type Piped = nullptr;
  // Opened for both reading and writing, the FIFO is its own peer, so the open does not block.
  Open(Piped, Inout_File, Fifo);  // read and write: opening does not wait for a peer
  EXPECT_FALSE(Piped->Is_Regular_File);
  Put(Piped, "x");
  // The FIFO cannot go back, so Reset is refused only after the open line was ended. Line is then
  // 2, and "x" comes back through the pipe as a whole line.
  EXPECT_OCCURRENCE(Reset(Piped), Use_Error, "textio-named_files: cannot reset: \"" + Fifo + "\"");
  EXPECT_EQ(Mode(Piped), Inout_File);
  EXPECT_EQ(Line(Piped), 2);  // the line was ended before the refusal
  EXPECT_EQ(Get_Line(Piped), "x");
#endif

  // The unfinished line cannot be handed over.
  File_Type Full = nullptr;
  Create(Full, Out_File, Scratch / "full");
  // The stream fails before anything is written, yet Put does not raise. The failure shows only
  // when Reset ends the line.
  testing::Make_Stream_Fail(Full->Stream);
  Put(Full, "abc");
  EXPECT_OCCURRENCE(Reset(Full, In_File), Device_Error, "s-fileio:394");
  // After the Device_Error the channel is still open for writing.
  EXPECT_EQ(Mode(Full), Out_File);
}

// Delete closes the channel and removes the file. It takes the record off the list and leaves no
// current output when the channel was the current output.
TEST_F(Named_Files, DeleteClosesAndRemovesTheFile) {
  const std::string Path = Scratch / "doomed";
  File_Type F = nullptr;
  Create(F, Out_File, Path);
  // Record keeps the address, so the list can still be checked after Delete sets F to null.
  const AFCB* Record = F;
  Set_Output(F);
  Put(F, "unfinished");
  Delete(F);
  EXPECT_EQ(F, nullptr);
  EXPECT_FALSE(Exists(Path));
  EXPECT_FALSE(Is_On_Open_Files(Record));
  EXPECT_EQ(Current_Output(), nullptr);

  // Removed already by someone else: the channel is closed all the same.
#if !defined(_WIN32)  // Windows removes no file that is open
  Write_File(Path, "x\n");
  Open(F, In_File, Path);
  Record = F;
  // The name is gone before Delete runs, so its removal fails with Use_Error. The channel is
  // closed and off the list all the same.
  unlink(Path.c_str());
#else
  // Another handle holds the file open without leave to remove it.
  Create(F, Out_File, Path);
  Record = F;
  // Holder keeps the file open, so Windows refuses the removal.
  std::FILE* Holder = std::fopen(Path.c_str(), "r");
#endif
  EXPECT_OCCURRENCE(Delete(F), Use_Error, "textio-named_files: cannot delete: \"" + Path + "\"");
  EXPECT_EQ(F, nullptr);
  EXPECT_FALSE(Is_On_Open_Files(Record));
#if defined(_WIN32)
  // Holder is closed only after Delete has raised.
  std::fclose(Holder);
#endif
}

// Delete refuses channels not opened by name before closing them: the handle, the current output
// and the file all stay.
TEST_F(Named_Files, DeleteRefusesChannelsWithNoFileOfTheirOwn) {
  File_Type Null = nullptr;
  EXPECT_OCCURRENCE(Delete(Null), Status_Error, "s-fileio:163");
  File_Type Out = Standard_Out;
  // Standard_Out is refused, Out keeps its value, and Standard_Out stays the current output.
  EXPECT_OCCURRENCE(Delete(Out), Use_Error, "textio-named_files: not opened by name: \"*stdout\"");
  EXPECT_EQ(Out, Standard_Out);
  EXPECT_EQ(Current_Output(), Standard_Out);

  const std::string Path = Scratch / "kept";
  Write_File(Path, "kept\n");
  File_Type On_Stream = nullptr;
  // The label is the file's own path, yet Delete still refuses: a channel over a caller's stream
  // counts as not opened by name, whatever its label.
  Open(On_Stream, In_File, std::fopen(Path.c_str(), "r"), Path);
  const File_Type Before = On_Stream;
  EXPECT_OCCURRENCE(Delete(On_Stream), Use_Error, "textio-named_files: not opened by name: \"" + Path + "\"");
  EXPECT_EQ(On_Stream, Before);
  EXPECT_TRUE(Is_On_Open_Files(On_Stream));
  // The refusal removed nothing.
  EXPECT_TRUE(Exists(Path));
}

// Null handles raise Status_Error, and the standard channels report names starting with '*'. A
// channel over a stream reports its label, and every channel here has an empty form.
TEST_F(Named_Files, NameAndFormOfEveryKindOfChannel) {
  File_Type Null = nullptr;
  EXPECT_OCCURRENCE((void)Name(Null), Status_Error, "s-fileio:163");
  EXPECT_OCCURRENCE((void)Form(Null), Status_Error, "s-fileio:163");
  EXPECT_EQ(Name(Standard_In), "*stdin");
  EXPECT_EQ(Name(Standard_Out), "*stdout");
  EXPECT_EQ(Name(Standard_Err), "*stderr");
  EXPECT_EQ(Form(Standard_Err), "");
  File_Type F = nullptr;
  // std::tmpfile gives a stream with no name, so the label is the only name the channel has.
  Open(F, Out_File, std::tmpfile(), "a label");
  EXPECT_EQ(Name(F), "a label");
  EXPECT_EQ(Form(F), "");

  // Copies, which outlive the channel.
  static_assert(std::is_same_v<decltype(Name(F)), std::string> && std::is_same_v<decltype(Form(F)), std::string>);
  const std::string Path = Scratch / "named";
  Close(F);
  Create(F, Out_File, Path);
  // The copies stay valid after Delete has ended the channel.
  const std::string Kept_Name = Name(F), Kept_Form = Form(F);
  Delete(F);
  EXPECT_EQ(Kept_Name, Path);
  EXPECT_EQ(Kept_Form, "");
}

// A relative name, and a temporary file in a relative TMPDIR, are found again after the working
// directory changes, where the same names lead elsewhere.
TEST_F(Named_Files, AChangeOfWorkingDirectoryLeavesTheFilesTheSame) {
  namespace fs = std::filesystem;
  // Kept so the working directory can be restored at the end, before the checks.
  const fs::path Before = fs::current_path();
  fs::create_directories(Scratch / "tmp");
  // "elsewhere" repeats the names, so any name resolved again after the move would reach a
  // different file.
  fs::create_directories(Scratch / "elsewhere/tmp");
  fs::current_path(Scratch.Path());
  File_Type F = nullptr, Deleted = nullptr, Temporary = nullptr;
  Create(F, Out_File, "notes");
  Put_Line(F, "here");
  Create(Deleted, Out_File, "doomed");
  {
    // A relative TMPDIR, read while Create runs with Scratch as the working directory.
    const Environment_Setting Relative("TMPDIR", "tmp");
    Create(Temporary);
  }
  const std::string Temporary_Path(Temporary->Path);

  fs::current_path(Scratch / "elsewhere");
  // Decoys under the same relative names in the new working directory. The final checks show they
  // were left alone.
  Write_Text("notes", "decoy\n");
  Write_Text("doomed", "decoy\n");
  // The reset reopens the file made before the move, not the decoy, so it reads "here".
  Reset(F, In_File);
  EXPECT_EQ(Get_Line(F), "here");
  // Name still gives the name as it was passed, not the resolved path.
  EXPECT_EQ(Name(F), "notes");  // as given
  Reset(F, Out_File);
  Put_Line(F, "again");
  Close(F);
  Delete(Deleted);
  Close(Temporary);
  // Back to the starting directory before the checks build Scratch paths.
  fs::current_path(Before);

  EXPECT_EQ(Read_File(Scratch / "notes"), As_Text("again\n"));
  EXPECT_FALSE(Exists(Scratch / "doomed"));
  EXPECT_FALSE(Exists(Temporary_Path));
  // The temporary file left nothing behind in the relative tmp directory.
  EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));
  EXPECT_EQ(Read_File(Scratch / "elsewhere/notes"), As_Text("decoy\n"));
  EXPECT_EQ(Read_File(Scratch / "elsewhere/doomed"), As_Text("decoy\n"));
}

// Memory that runs out at any allocation of an operation is a Storage_Error, never a
// std::bad_alloc, and leaves nothing open or made behind that was not there before.
TEST_F(Named_Files, MemoryThatRunsOutIsAStorageError) {
  // Temporary files go into a directory of their own that starts empty, so the check below sees
  // whether one was left.
  std::filesystem::create_directories(Scratch / "tmp");
  const Environment_Setting In_Scratch("TMPDIR", (Scratch / "tmp").c_str());
  const std::string Path = Scratch / "file";
  Write_Text(Path, "old\n");
  struct Case {
    const char* Name;
    std::function<void(File_Type&)> Before;  // with memory to spare
    std::function<void(File_Type&)> Call;
  };
  // Cases with nothing to prepare start from a null handle.
  const auto Nothing = [](File_Type&) {};
  const Case Cases[] = {
      {"Create by name", Nothing, [&](File_Type& F) { Create(F, Out_File, Path); }},
      {"Create a temporary file", Nothing, [](File_Type& F) { Create(F, Inout_File); }},
      {"Open", Nothing, [&](File_Type& F) { Open(F, In_File, Path); }},
      {"Name and Form",
       [&](File_Type& F) { Create(F, Out_File, Scratch / "a name long enough to be no short string"); },
       [](File_Type& F) { (void)(Name(F) + Form(F)); }},
      {"Delete", [&](File_Type& F) { Create(F, Out_File, Scratch / "a name long enough to be no short string"); },
       [](File_Type& F) { Delete(F); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // N is the number of allocations allowed before one fails, starting from failing the first.
    // The loop stops at the first N where the operation finished without a failure, or after 100
    // tries.
    for (int N = 0; N < 100; ++N) {
      SCOPED_TRACE("allocation " + std::to_string(N) + " fails");
      File_Type F = nullptr;
      C.Before(F);
      // Before is taken after the preparation, which runs with memory to spare, so only the
      // failing call's effects are checked.
      const File_Type Before = F;
      testing::Fail_Allocation_After(N);
      try {
        // An operation that runs out of memory must raise an Exception_Occurrence. A
        // std::bad_alloc would escape this try and fail the test.
        C.Call(F);
      } catch (const Exception_Occurrence& X) {
        EXPECT_EQ(Exception_Identity(X), Storage_Error);
        EXPECT_TRUE(Exception_Message(X) == "textio-named_files: out of memory" ||
                    Exception_Message(X) == "textio-channel: out of memory")
            << Exception_Message(X);
      }
      // The operation went through whole once the failure comes after its last allocation.
      const bool Failed = testing::Fail_Allocation_After(-1);
      // Fail_Allocation_After(-1) ends the failures and tells whether one was made; only then must
      // the state be as before.
      if (Failed) {
        EXPECT_EQ(F, Before);  // as it was: no channel opened, none closed
        EXPECT_TRUE(std::filesystem::is_empty(Scratch / "tmp"));
        // Open_Files must be the prepared channel if there was one, else Standard_Err, the head
        // when no named channel is open.
        EXPECT_EQ(Open_Files, F != nullptr ? static_cast<AFCB*>(F) : static_cast<AFCB*>(Standard_Err));
      }
      // Closed in both outcomes, so each attempt starts with the list as before.
      if (F != nullptr) Close(F);
      if (!Failed) break;
    }
  }
  // The file ends empty: the "Create by name" case emptied its "old\n" once it went through.
  EXPECT_EQ(Read_File(Path), "");
}

// Finalize closes all three named channels and ends each begun line.
TEST_F(Named_Files, TheShutdownClosesNamedChannelsAndEndsTheirLines) {
  const std::string First = Scratch / "first", Second = Scratch / "second", Third = Scratch / "third";
  Write_Text(Third, "old\n");
  File_Type A = nullptr, B = nullptr, C = nullptr;
  Create(A, Out_File, First);
  Create(B, Out_File, Second);
  Open(C, Append_File, Third);
  Put(A, "unfinished");
  Put_Line(B, "finished");
  Put(C, "more");
  // The channel opened last is the head.
  EXPECT_EQ(Open_Files, C);
  Finalize();
  EXPECT_EQ(Open_Files, nullptr);
  EXPECT_EQ(Read_File(First), As_Text("unfinished\n"));
  EXPECT_EQ(Read_File(Second), As_Text("finished\n"));
  // The Append_File channel kept the old line, and "more" was ended after it.
  EXPECT_EQ(Read_File(Third), As_Text("old\nmore\n"));
}

// Lines and pages written by name and read back by name, with the counters at every line.
TEST_F(Named_Files, LinesAndPagesRoundTrip) {
  const std::string Path = Scratch / "pages";
  File_Type Out = nullptr;
  Create(Out, Out_File, Path);
  Put_Line(Out, "one");
  Put_Line(Out, "");
  New_Page(Out);
  Put(Out, "three");
  Close(Out);
  // The bytes are "one", the empty line, the form feed New_Page put to start page 2, and "three"
  // with the line mark Close added.
  EXPECT_EQ(Read_File(Path), As_Text("one\n\n\fthree\n"));

  File_Type In = nullptr;
  Open(In, In_File, Path);
  std::string Seen;
  while (!End_Of_File(In)) {
    Seen += std::to_string(Page(In)) + "." + std::to_string(Line(In)) + " ";
    Seen += Get_Line(In) + "|";
  }
  EXPECT_EQ(Seen, "1.1 one|1.2 |2.1 three|");
  // Reading "three" reached the end of the file, and Page reads 3.
  EXPECT_EQ(Page(In), 3);
  Close(In);
}

}  // namespace
}  // namespace orvane
