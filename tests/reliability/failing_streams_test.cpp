// The real program on standard streams that fail: a full device, a closed descriptor, a pipe with
// no reader, a directory for input. Each failure is reported (or, when standard error is the
// broken stream, only the status tells), and what was accepted before it stays delivered.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Stream_Setup;

const std::string Report =
    " apple is in setA is: TRUE\n"
    " ford is in setD is: FALSE apple is in setB is: FALSE\n"
    "APPLE     BERRY     CHERRY    PLUM      PEACH     APRICOT   MANGO     \n"
    "APPLE     BERRY     CHERRY    PLUM      PEACH     APRICOT   MANGO     \n";

const std::string First_Block_Failed = "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : s-fileio:1083\n";

struct Case {
  const char* Name;
  Stream_Setup Stdin, Stdout, Stderr;
  std::vector<int> Ignored_Signals;
  std::string Out;  // compared only when standard output is the piped one
  std::string Err;  // compared only when standard error is the piped one
  int Exit_Status;  // -1: ended by Signal
  int Signal;
};

void Check(const char* Program, const Case& C, const std::string& Input = "") {
  SCOPED_TRACE(C.Name);
  Run_Options Options;
  Options.Input = Input;
  Options.Stdin = C.Stdin;
  Options.Stdout = C.Stdout;
  Options.Stderr = C.Stderr;
  Options.Ignored_Signals = C.Ignored_Signals;
  const auto Result = Run_Program(Program, Options);
  if (C.Stdout.What == Stream_Setup::Pipe) {
    EXPECT_EQ(Result.Out, C.Out);
  }
  if (C.Stderr.What == Stream_Setup::Pipe) {
    EXPECT_EQ(Result.Err, C.Err);
  }
  EXPECT_EQ(Result.Exit_Status, C.Exit_Status);
  EXPECT_EQ(Result.Signal, C.Signal);
  EXPECT_FALSE(Result.Core_Dumped);
}

const Stream_Setup Piped = Stream_Setup::Piped();
const Stream_Setup Closed = Stream_Setup::Closed_Descriptor();
const Stream_Setup Full = Stream_Setup::File("/dev/full");
const Stream_Setup No_Reader = Stream_Setup::Pipe_Without_Peer();
const Stream_Setup Directory = Stream_Setup::File("/");

TEST(Failing_Streams, ProgramReportsAFailedOutputAndSurvivesBrokenStreamsItDoesNotUse) {
  const Case Cases[] = {
      {"stdout full", Piped, Full, Piped, {}, "", First_Block_Failed, 1, 0},
      {"stdout closed", Piped, Closed, Piped, {}, "", First_Block_Failed, 1, 0},
      {"stdout without reader, SIGPIPE ignored", Piped, No_Reader, Piped, {SIGPIPE}, "", First_Block_Failed, 1, 0},
      // The platform's default for a write to a pipe with no reader ends the process.
      {"stdout without reader, SIGPIPE default", Piped, No_Reader, Piped, {}, "", "", -1, SIGPIPE},
      {"stdin closed", Closed, Piped, Piped, {}, Report, "", 0, 0},
      {"stdin a directory", Directory, Piped, Piped, {}, Report, "", 0, 0},
      {"stdin without writer", No_Reader, Piped, Piped, {}, Report, "", 0, 0},
      {"stderr closed", Piped, Piped, Closed, {}, Report, "", 0, 0},
      {"stderr full", Piped, Piped, Full, {}, Report, "", 0, 0},
      {"stdout and stderr full", Piped, Full, Full, {}, "", "", 1, 0},
      {"stdout full, stderr closed", Piped, Full, Closed, {}, "", "", 1, 0},
      {"stdout closed, stderr without reader, SIGPIPE ignored", Piped, Closed, No_Reader, {SIGPIPE}, "", "", 1, 0},
  };
  for (const Case& C : Cases) Check(ORVANE_PROGRAM, C);
}

}  // namespace
