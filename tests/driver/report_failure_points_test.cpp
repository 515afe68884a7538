// The program's report on a standard output that accepts only N bytes, for every N: the first N
// bytes arrive, and the failing write, or the line mark that shutdown then owes, is what is reported.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"

namespace {

using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Stream_Setup;

// One write the driver makes on standard output, with the message of its Device_Error.
struct Write {
  std::string Bytes;
  const char* Failure;
};

constexpr const char* Block = "s-fileio:1083";      // a string, one block write
constexpr const char* Blank = "a-textio:1052";      // a trailing blank, one character
constexpr const char* Line_Mark = "a-textio:1194";  // a line mark

// The report as the driver writes it: strings as blocks, names padded blank by blank to 10.
[[maybe_unused]] std::vector<Write> Report_Writes() {
  std::vector<Write> Writes;
  auto Text = [&](const char* S) { Writes.push_back({S, Block}); };
  auto End_Line = [&] { Writes.push_back({"\n", Line_Mark}); };

  Text(" apple is in setA is: ");
  Text("TRUE");
  End_Line();
  Text(" ford is in setD is: ");
  Text("FALSE");
  Text(" apple is in setB is: ");
  Text("FALSE");
  End_Line();
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (const char* Name : {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"}) {
      Text(Name);
      for (std::size_t Col = std::string(Name).size(); Col < 10; ++Col) Writes.push_back({" ", Blank});
    }
    End_Line();
  }
  return Writes;
}

// What standard error must hold when the output takes Limit bytes. The write that reaches past the
// limit fails and leaves the column where it was. On an unfinished line, shutdown must end the line
// and that line mark fails too, so the shutdown's Program_Error is reported instead.
[[maybe_unused]] std::string Expected_Report(const std::vector<Write>& Writes, std::size_t Limit) {
  std::size_t Written = 0;
  bool Line_Started = false;
  for (const Write& W : Writes) {
    if (Written + W.Bytes.size() > Limit) {
      if (Line_Started) return "\nraised PROGRAM_ERROR : a-textio:1194\n";
      return std::string("\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : ") + W.Failure + "\n";
    }
    Written += W.Bytes.size();
    Line_Started = W.Failure != Line_Mark;
  }
  return "";
}

class Report_Failure_Points : public ::testing::Test {
 protected:
  std::string Output() const { return Scratch / "stdout"; }

  orvane::testing::Scratch_Directory Scratch;
};

TEST_F(Report_Failure_Points, EveryPrefixArrivesAndTheFailureIsReported) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX only: it stops the output at every byte with a file-size limit, which Windows has "
                  "no way to set; a pipe's reader cannot stop it at an exact byte";
#else
  const std::vector<Write> Writes = Report_Writes();
  std::string Full;
  for (const Write& W : Writes) Full += W.Bytes;
  ASSERT_EQ(Writes.size(), 90u);
  ASSERT_EQ(Full.size(), 223u);

  int Device_Errors = 0, Program_Errors = 0;
  for (std::size_t Limit = 0; Limit <= Full.size(); ++Limit) {
    SCOPED_TRACE("output limited to " + std::to_string(Limit) + " bytes");
    Run_Options Options;
    Options.Stdout = Stream_Setup::File(Output());
    Options.File_Size_Limit = static_cast<long long>(Limit);
    Options.Ignored_Signals = {SIGXFSZ};
    const auto Result = Run_Program(ORVANE_PROGRAM, Options);

    std::ifstream File(Output(), std::ios::binary);
    const std::string Delivered{std::istreambuf_iterator<char>(File), {}};
    EXPECT_EQ(Delivered, Full.substr(0, Limit));

    const std::string Report = Expected_Report(Writes, Limit);
    EXPECT_EQ(Result.Err, Report);
    EXPECT_EQ(Result.Exit_Status, Report.empty() ? 0 : 1);
    EXPECT_EQ(Result.Signal, 0);
    if (Report.find("PROGRAM_ERROR") != std::string::npos)
      ++Program_Errors;
    else if (!Report.empty())
      ++Device_Errors;
  }
  // Failing at the start of each of the four lines leaves nothing for shutdown to end.
  EXPECT_EQ(Device_Errors, 22 + 21 + 5 + 5);
  EXPECT_EQ(Program_Errors, 223 - Device_Errors);
#endif
}

}  // namespace
