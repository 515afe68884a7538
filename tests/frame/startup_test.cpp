// Whole runs through the program frame: the real program, and the frame probe's bodies that end
// unfinished lines, fail at shutdown, fault, and fault again.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "orvane/frame/startup.hpp"
#include "orvane/textio/output.hpp"
#include "support/files.hpp"
#include "support/probe.hpp"
#include "support/process.hpp"
#include "support/report.hpp"

namespace {

using orvane::testing::As_Text;
using orvane::testing::Ended_By_Fault;
using orvane::testing::Report;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Under_Wine;

struct Case {
  const char* Program;
  std::vector<std::string> Arguments;
  bool Merge;  // standard error into standard output, to see which came first
  std::string Out;
  std::string Err;
  int Status;
  int Signal = 0;
};

void Check_Runs(const std::vector<Case>& Cases) {
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Arguments.empty() ? C.Program : C.Arguments[0]);
    Run_Options Options;
    Options.Arguments = C.Arguments;
    Options.Merge_Stderr_Into_Stdout = C.Merge;
    const auto Result = Run_Program(C.Program, Options);
    EXPECT_EQ(Result.Out, As_Text(C.Out));
    EXPECT_EQ(Result.Err, As_Text(C.Err));
    EXPECT_EQ(Result.Exit_Status, C.Status);
    EXPECT_EQ(Result.Signal, C.Signal);
    EXPECT_FALSE(Result.Core_Dumped);
  }
}

// The report of a fault in the main procedure: nothing on standard output, status 1.
Case Fault(const char* Body, const std::string& Report) { return {FRAME_PROBE, {Body}, false, "", Report, 1}; }

// A run that an access violation ends with no handler left, in the platform's way.
Case Ends_By_Access_Violation(const char* Body) {
  const auto End = Ended_By_Fault(SIGSEGV, 0xC0000005);
  return {FRAME_PROBE, {Body}, false, "", "", End.Exit_Status, End.Signal};
}

TEST(Frame, RunsEndAsTheFrameSays) {
  Check_Runs({
    {ORVANE_PROGRAM, {}, false, Report, "", 0}, {ORVANE_PROGRAM, {"--help", "-v", "*"}, false, Report, "", 0},
        {FRAME_PROBE, {"unfinished-line"}, false, "partial\n", "", 0},
        {FRAME_PROBE, {"exit-status"}, false, "", "", 3},
        // The shutdown runs before the report; nothing after the failing call is written.
        {FRAME_PROBE, {"raise-after-unfinished-line"},
         true,        "partial\n\nraised CONSTRAINT_ERROR : discrete_set:22 invalid data\n",
         "",          1},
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
        // The clean-up overflows the stack again, and that overflow is reported.
        {FRAME_PROBE,
         {"stack-overflow-twice"},
         false,
         "",
         "clean-up\n\nraised STORAGE_ERROR : EXCEPTION_STACK_OVERFLOW\n",
         1},
        {FRAME_PROBE, {"read-address-3"}, false, "", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n", 1},
        {FRAME_PROBE,
         {"write-read-only-page"},
         false,
         "",
         "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n",
         1},
#if defined(__x86_64__) || defined(__aarch64__)  // elsewhere the trap need not fault
        // ud2 on x86-64, brk on AArch64.
        Fault("illegal-instruction", "\nraised PROGRAM_ERROR : unhandled signal\n"),
        Fault("breakpoint", "\nraised PROGRAM_ERROR : unhandled signal\n"),
#endif
#if defined(__x86_64__)
        Fault("single-step", "\nraised PROGRAM_ERROR : EXCEPTION_SINGLE_STEP\n"),
        Fault("privileged-hlt", "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"),
        Fault("privileged-cli", "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"),
        Fault("privileged-in", "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"),
        Fault("privileged-out", "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"),
        // The same general-protection fault, on an instruction any code may run.
        Fault("non-canonical-address", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"),
#endif
        {FRAME_PROBE, {"fault-after-unfinished-line"},
         true,        "partial\n\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n",
         "",          1},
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

        // Ends by the fault rather than looping on a report that faults.
        Ends_By_Access_Violation("fault-in-report"),
        // Once main has returned, a fault is the platform's.
        Ends_By_Access_Violation("fault-after-main"),
  });
}

TEST(Frame, ASignalSentByAnotherProcessIsNoFault) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: Windows has no signal one process sends another";
#else
  // A breakpoint's signal, all the same.
  Check_Runs({{FRAME_PROBE, {"trap-sent"}, false, "", "", -1, SIGTRAP}});
#endif
}

// An exception a program raises itself is no fault: the handler lets it pass, and the platform
// ends the program with its code, as it would C++ exceptions that nothing catches.
TEST(Frame, SoftwareExceptionsPassUntouched) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows only: POSIX has no exceptions that a program raises through the system";
#else
  Check_Runs({{FRAME_PROBE, {"software-exception"}, false, "", "", static_cast<int>(0xE0000001u), 0}});
#endif
}

// x86-64 raises one trap for a zero divisor and for a quotient too large for its register; the
// divisor tells them apart, wherever the instruction keeps it.
TEST(Frame, IntegerDivisionFaultsByTheirDivisor) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "integer division traps on x86-64 alone here: AArch64 gives 0 for a zero divisor and "
                  "wraps an overflowing quotient, with no fault";
#else
  const std::string By_Zero = "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n";
  // Wine raises EXCEPTION_INT_DIVIDE_BY_ZERO for every division trap, where Windows raises
  // EXCEPTION_INT_OVERFLOW for a quotient too large: the report names the code delivered.
  const std::string Overflow = Under_Wine() ? By_Zero : "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_OVERFLOW\n";
  Check_Runs({
      Fault("divide-by-zero", By_Zero),
      Fault("divide-by-zero-register", By_Zero),
      Fault("divide-by-zero-memory", By_Zero),
      Fault("divide-overflow-8-high-byte", Overflow),
      Fault("divide-overflow-8-low-byte", Overflow),
      Fault("divide-overflow-16", Overflow),
      Fault("divide-overflow-32", Overflow),
      Fault("divide-overflow-64", Overflow),
      Fault("divide-overflow-8-memory", Overflow),
      Fault("divide-overflow-16-memory", Overflow),
      Fault("divide-overflow-32-memory", Overflow),
      Fault("divide-overflow-64-memory", Overflow),
      Fault("divide-overflow-unsigned", Overflow),
  });
#endif
}

// A fault abandons the frames between it and the frame. The shutdown closes the channels their
// owners held, and those of owners elsewhere, which it empties; but it writes nothing into the
// abandoned memory, which its own frames reuse.
TEST(Frame, AFaultOverOwnedFilesClosesTheirChannelsAndLeavesTheAbandonedFramesAlone) {
  orvane::testing::Scratch_Directory Scratch;
  Run_Options Options;
  Options.Arguments = {"fault-over-owned-files", Scratch.Path()};
  const auto Result = Run_Program(FRAME_PROBE, Options);
  EXPECT_EQ(Result.Err, As_Text("abandoned owner untouched\nstatic owner emptied\nheap owner emptied\n"
                                "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"));
  EXPECT_EQ(Result.Exit_Status, 1);
  using orvane::testing::Read_File;
  EXPECT_EQ(Read_File(Scratch / "abandoned"), As_Text("abandoned\n"));
  EXPECT_EQ(Read_File(Scratch / "static"), As_Text("static\n"));
  EXPECT_EQ(Read_File(Scratch / "heap"), As_Text("heap\n"));
}

TEST(Frame, FaultHandlingThatTheSystemRefusesEndsTheRunFirst) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: it refuses sigaltstack and sigaction with a system call filter";
#else
  const Case Cases[] = {
      {FRAME_PROBE,
       {"sigaltstack-refused"},
       false,
       "",
       "\nraised PROGRAM_ERROR : frame-faults: sigaltstack failed\n",
       1},
      {FRAME_PROBE,
       {"sigaction-refused"},
       false,
       "",
       "\nraised PROGRAM_ERROR : frame-faults: sigaction failed for SIGBUS\n",
       1},
  };
  for (const Case& C : Cases) {
    Run_Options Options;
    Options.Arguments = C.Arguments;
    if (Run_Program(C.Program, Options).Exit_Status == 121)
      GTEST_SKIP() << "no system call filter reaches the system here (an emulator)";
  }
  Check_Runs({Cases[0], Cases[1]});
#endif
}

// Any callable that takes no arguments is a body; it is called in place, once.
struct Counting_Body {
  int Calls = 0;
  void operator()() {
    ++Calls;
    orvane::Put_Line("object");
  }
};

ORVANE_PROBE(callable_body) {
  using orvane::Put_Line;
  using orvane::testing::Run_Frame_With;
  const std::string& Kind = Arguments.at(0);
  const std::string Said = "captured";
  int Calls = 0;
  int Status = 125;
  if (Kind == "capturing lambda") {
    Status = Run_Frame_With([&] {
      ++Calls;
      Put_Line(Said);
    });
  } else if (Kind == "mutable lambda, an lvalue") {
    auto Body = [Said, Count = 0]() mutable { Put_Line(Said + " " + std::to_string(++Count)); };
    Status = Run_Frame_With(Body);
    Calls = 1;
  } else if (Kind == "function object, an lvalue") {
    Counting_Body Body;
    Status = Run_Frame_With(Body);
    Calls = Body.Calls;
  } else if (Kind == "std::function") {
    const std::function<void()> Body = [&] {
      ++Calls;
      Put_Line("function");
    };
    Status = Run_Frame_With(Body);
  } else if (Kind == "lambda returning a value") {
    Status = Run_Frame_With([&] {
      ++Calls;
      return 7;
    });
  }
  std::printf("|%d calls|", Calls);
  return Status;
}

TEST(Frame, AnyCallableIsABody) {
  const struct {
    const char* Kind;
    std::string Out;
  } Cases[] = {
      {"capturing lambda", "captured\n"},         {"mutable lambda, an lvalue", "captured 1\n"},
      {"function object, an lvalue", "object\n"}, {"std::function", "function\n"},
      {"lambda returning a value", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Kind);
    const auto Result = orvane::testing::Run_Probe("callable_body", {C.Kind});
    EXPECT_EQ(Result.Out, As_Text(C.Out) + "|1 calls|");
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

}  // namespace
