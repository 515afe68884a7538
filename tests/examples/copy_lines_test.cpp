// The copy_lines example as a real process over real files: the copy byte for byte, the listing on
// standard output, and the reports and exit status of its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"

namespace {

using orvane::testing::As_Text;
using orvane::testing::Exists;
using orvane::testing::Read_File;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Scratch_Directory;
using orvane::testing::Write_File;

// The files are text as the platform writes it, and the listing too.
TEST(Copy_Lines, CopiesLinesAndPagesAndListsThem) {
  struct Case {
    const char* Name;
    std::string From, To, Out;
  };
  const Case Cases[] = {
    {"lines and pages", "apples\n\npears\n\fplums\nfigs\n\f\nkiwi\n", "apples\n\npears\n\fplums\nfigs\n\f\nkiwi\n",
     "1.1 apples\n1.2 \n1.3 pears\n2.1 plums\n2.2 figs\n3.1 \n3.2 kiwi\n"},
    {"a last line without its line mark", "one\ntwo", "one\ntwo\n", "1.1 one\n1.2 two\n"},
#if defined(_WIN32)
    // Text mode reads the CR LF of each line end as a line mark; a CR alone is a character.
    {"carriage returns and other bytes", "a\nb\rc\xe9\x01\n", "a\nb\rc\xe9\x01\n", "1.1 a\n1.2 b\rc\xe9\x01\n"},
#else
    {"carriage returns and other bytes are characters", "a\r\n\xe9\x01\n", "a\r\n\xe9\x01\n",
     "1.1 a\r\n1.2 \xe9\x01\n"},
#endif
    // A file in which nothing was written stays empty.
    {"an empty file", "", "", ""},
    {"a long line", std::string(10000, 'x') + "\n", std::string(10000, 'x') + "\n",
     "1.1 " + std::string(10000, 'x') + "\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Scratch_Directory Scratch;
    const std::string From = As_Text(C.From);
    Write_File(Scratch / "from", From);
    Run_Options Options;
    Options.Arguments = {Scratch / "from", Scratch / "to"};
    const auto Result = Run_Program(COPY_LINES_PROGRAM, Options);
    EXPECT_EQ(Result.Exit_Status, 0);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out, As_Text(C.Out));
    EXPECT_EQ(Read_File(Scratch / "to"), As_Text(C.To));
    EXPECT_EQ(Read_File(Scratch / "from"), From);
  }
}

TEST(Copy_Lines, FailuresEndTheRunWithAReport) {
  Scratch_Directory Scratch;
  const std::string From = Scratch / "from";
  Write_File(From, "line\n");
  struct Case {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Out, Err;
    int Status;
  };
  std::vector<Case> Cases = {
      {"no such input",
       {Scratch / "missing", Scratch / "to"},
       "",
       "\nraised ZUN.IO_EXCEPTIONS.NAME_ERROR : textio-named_files: no such file or directory: \"" +
           (Scratch / "missing") + "\"\n",
       1},
      {"the input is a directory",
       {Scratch.Path(), Scratch / "to"},
       "",
       "\nraised ZUN.IO_EXCEPTIONS.USE_ERROR : textio-named_files: is a directory: \"" + Scratch.Path() + "\"\n",
       1},
      {"the output is a directory",
       {From, Scratch.Path()},
       "",
       "\nraised ZUN.IO_EXCEPTIONS.USE_ERROR : textio-named_files: is a directory: \"" + Scratch.Path() + "\"\n",
       1},
      {"the output's directory is missing",
       {From, Scratch / "missing/to"},
       "",
       "\nraised ZUN.IO_EXCEPTIONS.NAME_ERROR : textio-named_files: no such file or directory: \"" +
           (Scratch / "missing/to") + "\"\n",
       1},
      {"no arguments", {}, "", "usage: copy_lines FROM TO\n", 2},
  };
#if !defined(_WIN32)  // Windows has no file that opens by name and refuses what is written
  // The copy is buffered: the full device refuses it when the owner closes the channel.
  Cases.push_back({"the output cannot be written",
                   {From, "/dev/full"},
                   "1.1 line\n",
                   "\nraised PROGRAM_ERROR : textio-owned_file: closing \"/dev/full\" failed: s-fileio:272\n",
                   1});
#endif
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Run_Options Options;
    Options.Arguments = C.Arguments;
    const auto Result = Run_Program(COPY_LINES_PROGRAM, Options);
    EXPECT_EQ(Result.Out, As_Text(C.Out));
    EXPECT_EQ(Result.Err, As_Text(C.Err));
    EXPECT_EQ(Result.Exit_Status, C.Status);
    EXPECT_FALSE(Exists(Scratch / "to"));
  }
}

}  // namespace
