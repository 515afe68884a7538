// The unhandled path in a real child process: shutdown first, then the report on standard error,
// then exit status 1; and the run-once shutdown entry.
#include "orvane/frame/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>
#if __has_include(<unwind.h>)
#include <unwind.h>
#endif

#include "driver/orvane.hpp"
#include "orvane/frame/startup.hpp"
#include "orvane/textio/named_files.hpp"
#include "orvane/textio/output.hpp"
#include "orvane/textio/owned_file.hpp"
#include "support/files.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"

// An exception type of a program's own, reported by its name.
namespace app {
struct Parse_Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace app

namespace {

using namespace orvane;
using orvane::testing::As_Text;
using orvane::testing::Run_Frame_With;
using orvane::testing::Run_Options;
using orvane::testing::Run_Probe;
using orvane::testing::Run_Result;
using orvane::testing::Stream_Setup;

// A main procedure run in a frame of its own, and what that run writes.
struct Frame_Case {
  const char* Name;
  void (*Body)();
  std::string Expected;
};

// A name with a carriage return inside, to see the filter on the name too.
constexpr Exception_Data Odd_Data = {"ODD\r_ERROR", 11};
const std::string Long_Message = std::string(199, 'L') + "XYZ";

// Standard error after an unhandled error.
const Frame_Case Report_Cases[] = {
    {"set check", [] { (void)(FruitSet::Empty_Set + static_cast<Fruit>(7)); },
     "\nraised CONSTRAINT_ERROR : discrete_set:22 invalid data\n"},
    {"empty message", [] { Raise_Exception(Tasking_Error, ""); }, "\nraised TASKING_ERROR\n"},
    {"input/output identity", [] { Raise_Exception(End_Error, "a-textio:x"); },
     "\nraised ZUN.IO_EXCEPTIONS.END_ERROR : a-textio:x\n"},
    {"carriage returns dropped, line feeds kept", [] { Raise_Exception(Data_Error, "\ra\r\nb\n\rc\r"); },
     "\nraised ZUN.IO_EXCEPTIONS.DATA_ERROR : a\nb\nc\n"},
    {"carriage return in the name", [] { Raise_Exception(&Odd_Data, "m"); }, "\nraised ODD_ERROR : m\n"},
    {"message of carriage returns only", [] { Raise_Exception(Use_Error, "\r\r"); },
     "\nraised ZUN.IO_EXCEPTIONS.USE_ERROR : \n"},
    {"cut at 200", [] { Raise_Exception(Program_Error, Long_Message); },
     "\nraised PROGRAM_ERROR : " + std::string(199, 'L') + "X\n"},
    {"from a fault handler", [] { Raise_From_Signal_Handler(Storage_Error, "stack overflow"); },
     "\nraised STORAGE_ERROR : stack overflow\n"},

    // Exceptions that are no occurrence: the same path, the same message rules.
    {"std::runtime_error", [] { throw std::runtime_error("boom"); }, "\nraised std::runtime_error : boom\n"},
    {"a type of the program's own", [] { throw app::Parse_Error("line 3: no value"); },
     "\nraised app::Parse_Error : line 3: no value\n"},
    // what() is the standard library's own text.
    {"std::bad_alloc", [] { throw std::bad_alloc(); },
     "\nraised STORAGE_ERROR : " + std::string(std::bad_alloc().what()) + "\n"},
    {"derived from std::bad_alloc", [] { throw std::bad_array_new_length(); },
     "\nraised STORAGE_ERROR : " + std::string(std::bad_array_new_length().what()) + "\n"},
    {"no std::exception", [] { throw 42; }, "\nraised int\n"},
    {"a string literal", [] { throw "text"; }, "\nraised char const*\n"},
    {"an empty what()", [] { throw std::logic_error(""); }, "\nraised std::logic_error\n"},
    {"a what() cut at 200, its carriage returns dropped",
     [] { throw std::runtime_error(std::string(198, 'L') + "\rXYZ"); },
     "\nraised std::runtime_error : " + std::string(198, 'L') + "X\n"},
#if __has_include(<unwind.h>)
    // Another language's exception, which no C++ type names.
    {"an exception of another runtime",
     [] {
       static _Unwind_Exception Foreign{};
       Foreign.exception_class = 0x4F5256414E450000;  // not a C++ runtime's class
       Foreign.exception_cleanup = [](_Unwind_Reason_Code, _Unwind_Exception*) {};
       _Unwind_RaiseException(&Foreign);
     },
     "\nraised PROGRAM_ERROR : unknown exception\n"},
#endif
};

// Standard error merged into standard output.
const Frame_Case Closing_Cases[] = {
    // The unfinished line gets its line mark, and only then comes the report.
    {"unfinished line",
     [] {
       Put("partial");
       Raise_Exception(Constraint_Error, "boom");
     },
     "partial\n\nraised CONSTRAINT_ERROR : boom\n"},
    {"finished line",
     [] {
       Put("whole");
       New_Line();
       Raise_Exception(Constraint_Error, "boom");
     },
     "whole\n\nraised CONSTRAINT_ERROR : boom\n"},
    {"both standard channels unfinished",
     [] {
       Put(Standard_Error(), "err");
       Put("out");
       Raise_Exception(Layout_Error, "a-tigeau:83");
     },
     "errout\n\n\nraised ZUN.IO_EXCEPTIONS.LAYOUT_ERROR : a-tigeau:83\n"},
};

int Cleanups = 0;

// Single runs, each looked at on its own.
const Frame_Case Other_Cases[] = {
    {"partial line apart",
     [] {
       Put("partial");
       Raise_Exception(Constraint_Error, "boom");
     },
     ""},
    {"failing shutdown",
     [] {
       Put("unfinished");
       Finalize_Global_List = [] {
         ++Cleanups;
         if (Cleanups > 1) Raise_Exception(Storage_Error, "second run");
         Raise_Exception(Program_Error, "cleanup failed");
       };
       Raise_Exception(Constraint_Error, "first");
     },
     ""},
    {"lost report", [] { Raise_Exception(Constraint_Error, "lost"); }, ""},
};

// Runs the case named by its argument in a whole program frame.
ORVANE_PROBE(frame) {
  for (std::span<const Frame_Case> Cases :
       {std::span<const Frame_Case>(Report_Cases), std::span<const Frame_Case>(Closing_Cases),
        std::span<const Frame_Case>(Other_Cases)})
    for (const Frame_Case& C : Cases)
      if (Arguments.at(0) == C.Name) return Run_Frame_With(C.Body);
  return 125;
}

Run_Result Run_Frame(const char* Name, Run_Options Options = {}) {
  return Run_Probe("frame", {Name}, std::move(Options));
}

TEST(Unhandled_Report, BytesOnStandardErrorAndExitStatusOne) {
  for (const Frame_Case& C : Report_Cases) {
    SCOPED_TRACE(C.Name);
    const Run_Result Result = Run_Frame(C.Name);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, As_Text(C.Expected));
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Signal, 0);
  }
}

TEST(Unhandled_Report, StandardChannelsAreClosedBeforeTheReport) {
  for (const Frame_Case& C : Closing_Cases) {
    SCOPED_TRACE(C.Name);
    Run_Options Options;
    Options.Merge_Stderr_Into_Stdout = true;
    const Run_Result Result = Run_Frame(C.Name, Options);
    EXPECT_EQ(Result.Out, As_Text(C.Expected));
    EXPECT_EQ(Result.Exit_Status, 1);
  }
  // Apart: the line mark went to standard output, the report alone to standard error.
  const Run_Result Apart = Run_Frame("partial line apart");
  EXPECT_EQ(Apart.Out, As_Text("partial\n"));
  EXPECT_EQ(Apart.Err, As_Text("\nraised CONSTRAINT_ERROR : boom\n"));
}

// A body that leaves work in every kind of channel, then lets an exception that is no occurrence
// escape; the argument is the directory of its files.
ORVANE_PROBE(foreign_exception_with_files) {
  const std::string Directory = Arguments.at(0);
  return Run_Frame_With([&Directory] {
    File_Type Whole = nullptr, Unfinished = nullptr, Scratch = nullptr;
    Create(Whole, Out_File, Directory + "/whole");
    Put_Line(Whole, "precious data");
    Create(Unfinished, Out_File, Directory + "/unfinished");
    Put(Unfinished, "no line mark yet");
    Create(Scratch);  // a temporary file, in TMPDIR
    Put(Scratch, "scratch");
    Owned_File Owned;  // closed as the exception leaves the body
    Create(Owned, Out_File, Directory + "/owned");
    Put(Owned, "owned");
    Put("partial");
    throw std::runtime_error("boom");
  });
}

TEST(Unhandled_Report, AnyExceptionEndsTheRunInOrder) {
  orvane::testing::Scratch_Directory Scratch;
  const std::string Temporary_Directory = Scratch / "tmp";
  orvane::testing::Write_File(Scratch / "placeholder", "");
  Run_Options Options;
  Options.Merge_Stderr_Into_Stdout = true;
  const char* Old_Tmpdir = std::getenv("TMPDIR");
  const std::string Saved = Old_Tmpdir != nullptr ? Old_Tmpdir : "";
  orvane::testing::Set_Environment("TMPDIR", Scratch.Path().c_str());
  const Run_Result Result = Run_Probe("foreign_exception_with_files", {Scratch.Path()}, Options);
  orvane::testing::Set_Environment("TMPDIR", Old_Tmpdir != nullptr ? Saved.c_str() : nullptr);

  // The shutdown ran before the report: every channel closed, its data written and its line ended,
  // the temporary file removed.
  EXPECT_EQ(Result.Out, As_Text("partial\n\nraised std::runtime_error : boom\n"));
  EXPECT_EQ(Result.Exit_Status, 1);
  using orvane::testing::Read_File;
  EXPECT_EQ(Read_File(Scratch / "whole"), As_Text("precious data\n"));
  EXPECT_EQ(Read_File(Scratch / "unfinished"), As_Text("no line mark yet\n"));
  EXPECT_EQ(Read_File(Scratch / "owned"), As_Text("owned\n"));
  std::vector<std::string> Left;
  for (const auto& Entry : std::filesystem::directory_iterator(Scratch.Path()))
    Left.push_back(Entry.path().filename().string());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"owned", "placeholder", "unfinished", "whole"}));
}

TEST(Unhandled_Report, FailingShutdownIsReportedInsteadAndRunsOnce) {
  const Run_Result Result = Run_Frame("failing shutdown");
  EXPECT_EQ(Result.Err, As_Text("\nraised PROGRAM_ERROR : cleanup failed\n"));
  EXPECT_EQ(Result.Out, "unfinished");  // the channels were never closed
  EXPECT_EQ(Result.Exit_Status, 1);
}

TEST(Unhandled_Report, StatusIsOneWhenTheReportCannotBeWritten) {
  for (const Stream_Setup& Err : {Stream_Setup::Failing_Output(), Stream_Setup::Closed_Descriptor()}) {
    SCOPED_TRACE(Err.What);
    Run_Options Options;
    Options.Stderr = Err;
    const Run_Result Result = Run_Frame("lost report", Options);
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Signal, 0);
  }
}

ORVANE_PROBE(last_chance_on_its_argument) {
  Initialize_Program();
  Exception_Occurrence X;
  try {
    Raise_Exception(Mode_Error, "s-fileio:189");
  } catch (const Exception_Occurrence& Raised) {
    Save_Occurrence(X, Raised);
  }
  // Overwrites the current occurrence; the report names X all the same.
  Set_Exception_Msg(Constraint_Error, "later");
  Unhandled_Exception_Terminate(X);
}

TEST(Unhandled_Report, LastChanceHandlerWorksOnItsArgumentNotTheCurrentOccurrence) {
  const Run_Result Result = Run_Probe("last_chance_on_its_argument");
  EXPECT_EQ(Result.Err, As_Text("\nraised ZUN.IO_EXCEPTIONS.MODE_ERROR : s-fileio:189\n"));
  EXPECT_EQ(Result.Exit_Status, 1);
}

TEST(Finalize_Program, RunsTheCleanUpOnce) {
  const bool Saved_Flag = Runtime_Finalized;
  void (*const Saved_Cleanup)() = Finalize_Global_List;
  static int Runs = 0;
  Runs = 0;
  Runtime_Finalized = false;
  Finalize_Global_List = [] {
    // The flag is already set while the clean-up runs.
    EXPECT_TRUE(Runtime_Finalized);
    ++Runs;
  };
  Finalize_Program();
  Finalize_Program();
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Runtime_Finalized);

  // A clean-up that raises has still used up its one run.
  Runtime_Finalized = false;
  Finalize_Global_List = [] {
    ++Runs;
    Raise_Exception(Program_Error, "x");
  };
  EXPECT_THROW(Finalize_Program(), Exception_Occurrence);
  Finalize_Program();
  EXPECT_EQ(Runs, 2);

  Runtime_Finalized = Saved_Flag;
  Finalize_Global_List = Saved_Cleanup;
}

ORVANE_PROBE(to_stderr) {
  To_Stderr(std::string("a\rb\n\0c\r\r\fd", 10));
  return 0;
}

// The line feed reaches the stream as the platform's line end.
TEST(To_Stderr, DropsCarriageReturnsOnly) {
  const Run_Result Result = Run_Probe("to_stderr");
  EXPECT_EQ(Result.Err, As_Text(std::string("ab\n\0c\fd", 7)));
  EXPECT_EQ(Result.Out, "");
}

}  // namespace
