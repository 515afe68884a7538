// Whole runs through the program frame: the real program, and the frame probe's bodies that end
// unfinished lines, fail at shutdown, fault, and fault again.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/report.hpp"

namespace {

using orvane::testing::Report;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;

struct Case {
  const char* Program;
  std::vector<std::string> Arguments;
  bool Merge;  // standard error into standard output, to see which came first
  std::string Out;
  std::string Err;
  int Status;
  int Signal = 0;
};

TEST(Frame, RunsEndAsTheFrameSays) {
  const Case Cases[] = {
    {ORVANE_PROGRAM, {}, false, Report, "", 0},
    {ORVANE_PROGRAM, {"--help", "-v", "*"}, false, Report, "", 0},
    {FRAME_PROBE, {"unfinished-line"}, false, "partial\n", "", 0},
    {FRAME_PROBE, {"exit-status"}, false, "", "", 3},
    // The shutdown runs before the report; nothing after the failing call is written.
    {FRAME_PROBE,
     {"raise-after-unfinished-line"},
     true,
     "partial\n\nraised CONSTRAINT_ERROR : discrete_set:22 invalid data\n",
     "",
     1},
    {FRAME_PROBE, {"line-mark-fails"}, false, "partial", "\nraised PROGRAM_ERROR : a-textio:1194\n", 1},
    // The file layer is still finalized after the failing clean-up.
    {FRAME_PROBE,
     {"clean-up-fails"},
     false,
     "partial\n",
     "\nraised PROGRAM_ERROR : exception ZUN.IO_EXCEPTIONS.DATA_ERROR raised during finalization\n",
     1},
    {FRAME_PROBE, {"finalize-twice"}, false, "partial\n", "clean-up\n", 0},

    {FRAME_PROBE, {"stack-overflow"}, false, "", "\nraised STORAGE_ERROR : EXCEPTION_STACK_OVERFLOW\n", 1},
    {FRAME_PROBE, {"read-address-3"}, false, "", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n", 1},
    {FRAME_PROBE,
     {"write-read-only-page"},
     false,
     "",
     "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n",
     1},
#if defined(__x86_64__) || defined(__i386__)  // elsewhere integer division and the trap need not fault
    {FRAME_PROBE, {"divide-by-zero"}, false, "", "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n", 1},
    {FRAME_PROBE, {"illegal-instruction"}, false, "", "\nraised PROGRAM_ERROR : unhandled signal\n", 1},
#endif
    {FRAME_PROBE,
     {"fault-after-unfinished-line"},
     true,
     "partial\n\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n",
     "",
     1},
    {FRAME_PROBE,
     {"fault-during-shutdown"},
     false,
     "partial\n",
     "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n",
     1},
    // The second SIGSEGV is caught too, and the shutdown it interrupts is not run again.
    {FRAME_PROBE,
     {"fault-then-fault-during-shutdown"},
     false,
     "partial\n",
     "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n",
     1},

    // Ends by the signal rather than looping on a report that faults.
    {FRAME_PROBE, {"fault-in-report"}, false, "", "", -1, SIGSEGV},
    // Once main has returned, a fault is the platform's.
    {FRAME_PROBE, {"fault-after-main"}, false, "", "", -1, SIGSEGV},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Arguments.empty() ? C.Program : C.Arguments[0]);
    Run_Options Options;
    Options.Arguments = C.Arguments;
    Options.Merge_Stderr_Into_Stdout = C.Merge;
    const auto Result = Run_Program(C.Program, Options);
    EXPECT_EQ(Result.Out, C.Out);
    EXPECT_EQ(Result.Err, C.Err);
    EXPECT_EQ(Result.Exit_Status, C.Status);
    EXPECT_EQ(Result.Signal, C.Signal);
    EXPECT_FALSE(Result.Core_Dumped);
  }
}

}  // namespace
