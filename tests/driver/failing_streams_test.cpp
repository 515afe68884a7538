// The real program on standard streams that fail: a full device (on Windows, which has none, a
// handle opened without write access), a closed descriptor, a pipe with no reader, a directory for
// input. Each failure is reported (or, when standard error is the
// broken stream, only the status tells), and what was accepted before it stays delivered.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/report.hpp"

namespace {

using orvane::testing::As_Text;
using orvane::testing::Report;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Stream_Setup;

const std::string Block_Failed = "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : s-fileio:1083\n";

struct Case {
  const char* Name;
  Stream_Setup Stdin, Stdout, Stderr;
  std::vector<int> Ignored_Signals;
  std::string Out;  // compared only when standard output is the piped one
  std::string Err;  // compared only when standard error is the piped one
  int Exit_Status;  // -1: ended by Signal
  int Signal;
  std::string Input = "";  // on a piped standard input
};

void Check(const char* Program, const Case& C) {
  SCOPED_TRACE(C.Name);
  Run_Options Options;
  Options.Input = C.Input;
  Options.Stdin = C.Stdin;
  Options.Stdout = C.Stdout;
  Options.Stderr = C.Stderr;
  Options.Ignored_Signals = C.Ignored_Signals;
  const auto Result = Run_Program(Program, Options);
  if (C.Stdout.What == Stream_Setup::Pipe) {
    EXPECT_EQ(Result.Out, As_Text(C.Out));
  }
  if (C.Stderr.What == Stream_Setup::Pipe) {
    EXPECT_EQ(Result.Err, As_Text(C.Err));
  }
  EXPECT_EQ(Result.Exit_Status, C.Exit_Status);
  EXPECT_EQ(Result.Signal, C.Signal);
  EXPECT_FALSE(Result.Core_Dumped);
}

const Stream_Setup Piped = Stream_Setup::Piped();
const Stream_Setup Closed = Stream_Setup::Closed_Descriptor();
const Stream_Setup Full = Stream_Setup::Failing_Output();
// A pipe whose other end is gone: nobody reads what is written, and nothing is there to read.
const Stream_Setup Unread = Stream_Setup::Pipe_Without_Peer();

// A write to a pipe with no reader: on POSIX the platform's default ends the process (SIGPIPE),
// and with SIGPIPE ignored the write fails; on Windows the write fails. Given what the program
// reports for a failed write and the input it reads.
std::vector<Case> Pipe_Without_Reader(const std::string& Reported, const std::string& Input = "") {
#if defined(_WIN32)
  return {{"stdout without reader", Piped, Unread, Piped, {}, "", Reported, 1, 0, Input}};
#else
  return {{"stdout without reader, SIGPIPE ignored", Piped, Unread, Piped, {SIGPIPE}, "", Reported, 1, 0, Input},
          {"stdout without reader, SIGPIPE default", Piped, Unread, Piped, {}, "", "", -1, SIGPIPE, Input}};
#endif
}

// A directory as standard input: POSIX opens one for reading, and a read of it fails; Windows opens
// no directory as a stream.
std::vector<Case> Directory_Input(const std::string& Out, const std::string& Err, int Status) {
#if defined(_WIN32)
  (void)Out, (void)Err, (void)Status;
  return {};
#else
  return {{"stdin a directory", Stream_Setup::File("/"), Piped, Piped, {}, Out, Err, Status, 0}};
#endif
}

TEST(Failing_Streams, ProgramReportsAFailedOutputAndSurvivesBrokenStreamsItDoesNotUse) {
  std::vector<Case> Cases = {
    {"stdout full", Piped, Full, Piped, {}, "", Block_Failed, 1, 0},
    {"stdout closed", Piped, Closed, Piped, {}, "", Block_Failed, 1, 0},
    {"stdin closed", Closed, Piped, Piped, {}, Report, "", 0, 0},
    {"stdin without writer", Unread, Piped, Piped, {}, Report, "", 0, 0},
    {"stderr closed", Piped, Piped, Closed, {}, Report, "", 0, 0},
    {"stderr full", Piped, Piped, Full, {}, Report, "", 0, 0},
    {"stdout and stderr full", Piped, Full, Full, {}, "", "", 1, 0},
    {"stdout full, stderr closed", Piped, Full, Closed, {}, "", "", 1, 0},
#if defined(_WIN32)
    {"stdout closed, stderr without reader", Piped, Closed, Unread, {}, "", "", 1, 0},
#else
    {"stdout closed, stderr without reader, SIGPIPE ignored", Piped, Closed, Unread, {SIGPIPE}, "", "", 1, 0},
#endif
  };
  for (const auto& More : {Pipe_Without_Reader(Block_Failed), Directory_Input(Report, "", 0)})
    Cases.insert(Cases.end(), More.begin(), More.end());
  for (const Case& C : Cases) Check(ORVANE_PROGRAM, C);
}

// The reading example: it reads until the input ends and writes a line per name read.
TEST(Failing_Streams, ReaderReportsFailedInputAndOutputAndKeepsTheLinesWrittenBefore) {
  const std::string Fruits = "apple\n  Berry\tcherry\n\nPLUM  mango";
  const std::string Lines = "APPLE 1 1 6\nBERRY 1 2 8\nCHERRY 1 2 15\nPLUM 1 4 5\nMANGO 1 4 12\n";
  const std::string Bad = "apple\nkiwi\n";
  const std::string Before_Bad = "APPLE 1 1 6\n";
  const std::string Bad_Reported =
      "\nraised ZUN.IO_EXCEPTIONS.DATA_ERROR : a-tienio:59 instantiated at orvane:24\n";
  const std::string Read_Failed = "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : a-textio:778\n";
  std::vector<Case> Cases = {
      {"every name read", Piped, Piped, Piped, {}, Lines, "", 0, 0, Fruits},
      {"stdin without writer: an empty input", Unread, Piped, Piped, {}, "", "", 0, 0},
      {"stdin closed", Closed, Piped, Piped, {}, "", Read_Failed, 1, 0},
      {"a name that is no fruit", Piped, Piped, Piped, {}, Before_Bad, Bad_Reported, 1, 0, Bad},
      {"a name that is no fruit, stderr closed", Piped, Piped, Closed, {}, Before_Bad, "", 1, 0, Bad},
      {"a name that is no fruit, stderr full", Piped, Piped, Full, {}, Before_Bad, "", 1, 0, Bad},
      {"stdout full", Piped, Full, Piped, {}, "", Block_Failed, 1, 0, Fruits},
      {"stdout closed", Piped, Closed, Piped, {}, "", Block_Failed, 1, 0, Fruits},
  };
  for (const auto& More : {Pipe_Without_Reader(Block_Failed, Fruits), Directory_Input("", Read_Failed, 1)})
    Cases.insert(Cases.end(), More.begin(), More.end());
  for (const Case& C : Cases) Check(ORVANE_READ_FRUITS, C);
}

}  // namespace
