// The real program: its report byte for byte, its silence on standard error, its exit status, the
// system calls it makes, and its report of an output that fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/report.hpp"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using orvane::testing::As_Text;
using orvane::testing::Report;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Stream_Setup;

// The first write is the block " apple is in setA is: "; nothing was counted, so the shutdown adds
// no line mark, and the report follows.
const std::string Failed_Report = "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : s-fileio:1083\n";

#if !defined(_WIN32)
std::string Find_In_Path(const std::string& Name) {
  const char* Path = std::getenv("PATH");
  std::istringstream Dirs(Path ? Path : "/usr/bin:/bin");
  for (std::string Dir; std::getline(Dirs, Dir, ':');) {
    const std::string Candidate = Dir + "/" + Name;
    if (access(Candidate.c_str(), X_OK) == 0) return Candidate;
  }
  return "";
}
#endif

// On Windows each line mark reaches the pipe as CR LF: 227 bytes.
TEST(Orvane_Program, WritesTheReportAndNothingElse) {
  ASSERT_EQ(Report.size(), 223u);
  ASSERT_EQ(As_Text(Report).size(), As_Text("\n") == "\n" ? 223u : 227u);
  const std::vector<std::vector<std::string>> Argument_Lists = {{}, {"a", "--help", ""}, {"-"}};
  for (const auto& Arguments : Argument_Lists) {
    SCOPED_TRACE(Arguments.size());
    Run_Options Options;
    Options.Arguments = Arguments;
    Options.Input = "APPLE\n";  // never read
    const auto Result = Run_Program(ORVANE_PROGRAM, Options);
    EXPECT_EQ(Result.Out, As_Text(Report));
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

TEST(Orvane_Program, ToARegularFileAndWithoutStandardInput) {
  const std::string Path = orvane::testing::New_File("orvane_report_");
  Run_Options Options;
  Options.Stdout = Stream_Setup::File(Path);
  Options.Stdin = Stream_Setup::Closed_Descriptor();
  const auto Result = Run_Program(ORVANE_PROGRAM, Options);
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  In.close();
  EXPECT_EQ(Bytes.str(), As_Text(Report));
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Result.Exit_Status, 0);
  std::remove(Path.c_str());
}

TEST(Orvane_Program, FailingStandardOutputIsReported) {
  for (const Stream_Setup& Out : {Stream_Setup::Failing_Output(), Stream_Setup::Closed_Descriptor()}) {
    SCOPED_TRACE(Out.What);
    Run_Options Options;
    Options.Stdout = Out;
    const auto Result = Run_Program(ORVANE_PROGRAM, Options);
    EXPECT_EQ(Result.Err, As_Text(Failed_Report));
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Signal, 0);
  }
}

TEST(Orvane_Program, NinetyWritesOnStandardOutputAndNoneOnStandardError) {
#if defined(_WIN32)
  GTEST_SKIP() << "Linux only: the writes are counted with strace";
#else
  const std::string Strace = Find_In_Path("strace");
  if (Strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::string Log = orvane::testing::New_File("orvane_strace_");

  Run_Options Options;
  // A sanitizer build's leak check cannot run under a tracer; it is not what is counted here.
  Options.Arguments = {"-f", "-e", "trace=write", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", Log, ORVANE_PROGRAM};
  const auto Result = Run_Program(Strace, Options);
  std::ifstream In(Log);
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
  unlink(Log.c_str());
  if (Result.Exit_Status != 0 || Lines.empty()) GTEST_SKIP() << "strace cannot trace here: " << Result.Err;

  EXPECT_EQ(Result.Out, Report);
  int On_Out = 0, On_Err = 0;
  std::string Traced;
  for (const std::string& Line : Lines) {
    // "-f" may put a process id in front.
    const auto Call = Line.find("write(");
    if (Call == std::string::npos) continue;
    if (Line.compare(Call, 8, "write(1,") == 0) ++On_Out;
    if (Line.compare(Call, 8, "write(2,") == 0) ++On_Err;
    Traced += Line + "\n";
  }
  EXPECT_EQ(On_Out, 90) << Traced;
  EXPECT_EQ(On_Err, 0) << Traced;
#endif
}

}  // namespace
