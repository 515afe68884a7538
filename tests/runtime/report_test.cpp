// The unhandled path in a real child process: shutdown first, then the report on standard error,
// then exit status 1; and the run-once shutdown entry.
#include "runtime/report.hpp"

#include <gtest/gtest.h>

#include <string>

#include "driver/orvane.hpp"
#include "runtime/startup.hpp"
#include "support/process.hpp"
#include "textio/output.hpp"

namespace {

using namespace orvane;
using orvane::testing::Run_In_Child;
using orvane::testing::Run_Options;
using orvane::testing::Run_Result;
using orvane::testing::Stream_Setup;

// The body of the child's main procedure; set before each run.
void (*Child_Body)() = nullptr;

// Runs Body as the main procedure of a whole program frame in a child.
Run_Result Run_Frame(void (*Body)(), Run_Options Options = {}) {
  Child_Body = Body;
  return Run_In_Child(
      [] {
        char Name[] = "report_test";
        char* Argv[] = {Name, nullptr};
        char* Envp[] = {nullptr};
        return Run_Main(1, Argv, Envp, [] { Child_Body(); });
      },
      Options);
}

TEST(Unhandled_Report, BytesOnStandardErrorAndExitStatusOne) {
  // A name with a carriage return inside, to see the filter on the name too.
  static constexpr Exception_Data Odd_Data = {"ODD\r_ERROR", 11};
  static std::string Long_Message = std::string(199, 'L') + "XYZ";
  struct Case {
    const char* Name;
    void (*Body)();
    std::string Err;
  };
  const Case Cases[] = {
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
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Run_Result Result = Run_Frame(C.Body);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, C.Err);
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Signal, 0);
  }
}

TEST(Unhandled_Report, StandardChannelsAreClosedBeforeTheReport) {
  struct Case {
    const char* Name;
    void (*Body)();
    std::string Merged;
  };
  const Case Cases[] = {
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
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Run_Options Options;
    Options.Merge_Stderr_Into_Stdout = true;
    const Run_Result Result = Run_Frame(C.Body, Options);
    EXPECT_EQ(Result.Out, C.Merged);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
  // Apart: the line mark went to standard output, the report alone to standard error.
  const Run_Result Apart = Run_Frame([] {
    Put("partial");
    Raise_Exception(Constraint_Error, "boom");
  });
  EXPECT_EQ(Apart.Out, "partial\n");
  EXPECT_EQ(Apart.Err, "\nraised CONSTRAINT_ERROR : boom\n");
}

TEST(Unhandled_Report, FailingShutdownIsReportedInsteadAndRunsOnce) {
  static int Cleanups = 0;
  const Run_Result Result = Run_Frame([] {
    Put("unfinished");
    Finalize_Global_List = [] {
      ++Cleanups;
      if (Cleanups > 1) Raise_Exception(Storage_Error, "second run");
      Raise_Exception(Program_Error, "cleanup failed");
    };
    Raise_Exception(Constraint_Error, "first");
  });
  EXPECT_EQ(Result.Err, "\nraised PROGRAM_ERROR : cleanup failed\n");
  EXPECT_EQ(Result.Out, "unfinished");  // the channels were never closed
  EXPECT_EQ(Result.Exit_Status, 1);
}

TEST(Unhandled_Report, StatusIsOneWhenTheReportCannotBeWritten) {
  for (const Stream_Setup& Err : {Stream_Setup::File("/dev/full"), Stream_Setup::Closed_Descriptor()}) {
    SCOPED_TRACE(Err.What);
    Run_Options Options;
    Options.Stderr = Err;
    const Run_Result Result = Run_Frame([] { Raise_Exception(Constraint_Error, "lost"); }, Options);
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Signal, 0);
  }
}

TEST(Unhandled_Report, LastChanceHandlerWorksOnItsArgumentNotTheCurrentOccurrence) {
  const Run_Result Result = Run_In_Child([]() -> int {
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
  });
  EXPECT_EQ(Result.Err, "\nraised ZUN.IO_EXCEPTIONS.MODE_ERROR : s-fileio:189\n");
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

TEST(To_Stderr, DropsCarriageReturnsOnly) {
  const Run_Result Result = Run_In_Child([] {
    To_Stderr(std::string("a\rb\n\0c\r\r\fd", 10));
    return 0;
  });
  EXPECT_EQ(Result.Err, std::string("ab\n\0c\fd", 7));
  EXPECT_EQ(Result.Out, "");
}

}  // namespace
