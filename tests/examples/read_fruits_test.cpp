// The read_fruits example as a real process: standard input from a disk file, a pipe and a
// terminal, checked byte for byte on standard output and standard error, with the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/terminal.hpp"

namespace {

using orvane::testing::As_Text;
using orvane::testing::Pseudo_Terminal;
using orvane::testing::Run_Options;
using orvane::testing::Run_Program;
using orvane::testing::Running_Program;
using orvane::testing::Stream_Setup;

// Long enough for a loaded machine; a program that answers at all answers well within it.
constexpr int Patience_Ms = 20000;

const std::string Bad_Name = "\nraised ZUN.IO_EXCEPTIONS.DATA_ERROR : a-tienio:59 instantiated at orvane:24\n";
const std::string Read_Failed = "\nraised ZUN.IO_EXCEPTIONS.DEVICE_ERROR : a-textio:778\n";

enum Source { Disk_File = 1, Pipe = 2, Both = Disk_File | Pipe };

struct Case {
  const char* Name;
  std::string Input;
  std::string Out, Err;
  int Status;
  Source On = Both;
};

std::string Temporary_File(const std::string& Bytes) {
  return orvane::testing::New_File("orvane_read_fruits_", Bytes);
}

std::string Many_Plums(int N, bool Expected) {
  std::string Text;
  for (int K = 0; K < N; ++K) Text += Expected ? "PLUM 1 1 " + std::to_string(5 * K + 5) + "\n" : "plum ";
  return Text;
}

TEST(Read_Fruits, WritesEachNameWithTheInputPositionUntilTheInputEnds) {
  const std::vector<Case> Cases = {
      {"names over lines", "apple\nberry  cherry\n\n  Mango",
       "APPLE 1 1 6\nBERRY 1 2 6\nCHERRY 1 2 14\nMANGO 1 4 8\n", "", 0},
      {"nothing at all", "", "", "", 0},
      {"blanks and line marks only", " \t\n\n", "", "", 0},
      {"a long line with no line mark", Many_Plums(3000, false), Many_Plums(3000, true), "", 0},
      {"page mark, disk file", "apple\fberry", "APPLE 1 1 6\nBERRY 2 1 11\n", "", 0, Disk_File},
      {"page mark is a character on a pipe", "apple\fberry", "APPLE 1 1 6\n", Bad_Name, 1, Pipe},
      {"a name of no fruit", "apple kiwi\nberry\n", "APPLE 1 1 6\n", Bad_Name, 1},
      // Longer than any fruit's name: no fruit, whatever it ends with.
      {"one letter too many", "plum apricoxt\n", "PLUM 1 1 5\n", Bad_Name, 1},
      {"a name twice", "apricotapricot\n", "", Bad_Name, 1},
      {"NUL after a name", std::string("peach\0plum", 10), "PEACH 1 1 6\n", Bad_Name, 1},
      {"binary bytes", "\xff\xfe\x01", "", Bad_Name, 1},
  };
  for (const Case& C : Cases) {
    for (Source Kind : {Disk_File, Pipe}) {
      if ((C.On & Kind) == 0) continue;
      SCOPED_TRACE(std::string(C.Name) + (Kind == Disk_File ? ", disk file" : ", pipe"));
      Run_Options Options;
      std::string Path;
      if (Kind == Disk_File) {
        Path = Temporary_File(C.Input);
        Options.Stdin = Stream_Setup::File(Path);
      } else {
        Options.Input = C.Input;
      }
      const auto Result = Run_Program(READ_FRUITS_PROGRAM, Options);
      EXPECT_EQ(Result.Out, As_Text(C.Out));
      EXPECT_EQ(Result.Err, As_Text(C.Err));
      EXPECT_EQ(Result.Exit_Status, C.Status);
      if (!Path.empty()) std::remove(Path.c_str());
    }
  }
}

// Standard input stays in the platform's text mode: on Windows CR LF reads as a line mark, from a
// file and from a pipe alike; on POSIX the CR is a character, which no name holds.
TEST(Read_Fruits, CarriageReturnBeforeALineFeedFollowsThePlatform) {
  const std::string Input = "apple\r\nberry\r\n";
#if defined(_WIN32)
  const std::string Out = "APPLE 1 1 6\nBERRY 1 2 6\n", Err = "";
  const int Status = 0;
#else
  const std::string Out = "APPLE 1 1 6\n", Err = Bad_Name;
  const int Status = 1;
#endif
  const std::string Path = Temporary_File(Input);
  for (const bool From_File : {true, false}) {
    SCOPED_TRACE(From_File ? "disk file" : "pipe");
    Run_Options Options;
    if (From_File)
      Options.Stdin = Stream_Setup::File(Path);
    else
      Options.Input = Input;
    const auto Result = Run_Program(READ_FRUITS_PROGRAM, Options);
    EXPECT_EQ(Result.Out, As_Text(Out));
    EXPECT_EQ(Result.Err, As_Text(Err));
    EXPECT_EQ(Result.Exit_Status, Status);
  }
  std::remove(Path.c_str());
}

// A standard input that cannot be read is a device error, not the end of the input: a closed
// descriptor, and on POSIX a directory (Windows opens no directory as a stream).
TEST(Read_Fruits, AnUnreadableInputIsReportedAsADeviceError) {
  std::vector<Stream_Setup> Inputs = {Stream_Setup::Closed_Descriptor()};
#if !defined(_WIN32)
  Inputs.push_back(Stream_Setup::File("."));
#endif
  for (const Stream_Setup& In : Inputs) {
    SCOPED_TRACE(In.What == Stream_Setup::Closed ? "closed descriptor" : "directory");
    Run_Options Options;
    Options.Stdin = In;
    const auto Result = Run_Program(READ_FRUITS_PROGRAM, Options);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, As_Text(Read_Failed));
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

#if defined(_WIN32)
TEST(Read_Fruits_On_A_Terminal, EachLineIsAnsweredAsItIsTypedAndEndOfInputEndsTheRun) {
  GTEST_SKIP() << "POSIX only: it types on a pseudo-terminal, which Windows programs do not read";
}
TEST(Read_Fruits_On_A_Terminal, AHangUpInTheMiddleOfANameIsADeviceError) {
  GTEST_SKIP() << "POSIX only: it types on a pseudo-terminal, which Windows programs do not read";
}
#else
// read_fruits reading a terminal, started with its slave end as standard input.
class Read_Fruits_On_A_Terminal : public ::testing::Test {
 protected:
  Read_Fruits_On_A_Terminal() : Program(READ_FRUITS_PROGRAM, With_Terminal()) { Terminal.Close_Slave(); }

  Run_Options With_Terminal() {
    Run_Options Options;
    Options.Stdin = Stream_Setup::Shared(Terminal.Slave());
    return Options;
  }

  // Types Line and waits until the program's output, which is unbuffered, holds Answer as well.
  void Type_And_Expect(const std::string& Line, const std::string& Answer) {
    SCOPED_TRACE("typed: " + Line);
    Terminal.Type(Line);
    Expected += Answer;
    ASSERT_TRUE(Program.Wait_For_Output(Expected.size(), Patience_Ms)) << "only: " << Program.Out();
    EXPECT_EQ(Program.Out(), Expected);
  }

  Pseudo_Terminal Terminal;
  Running_Program Program;
  std::string Expected;
};

// Each line is answered as soon as it is typed, not when the input ends; the end-of-input key at the
// start of a line ends the input like the end of a file.
TEST_F(Read_Fruits_On_A_Terminal, EachLineIsAnsweredAsItIsTypedAndEndOfInputEndsTheRun) {
  Type_And_Expect("apple\n", "APPLE 1 1 6\n");
  Type_And_Expect("  berry cherry\n", "BERRY 1 2 8\nCHERRY 1 2 15\n");
  Type_And_Expect("\tMango\n", "MANGO 1 3 7\n");
  Terminal.Type(std::string(1, Terminal.End_Of_Input()));
  const auto Result = Program.Finish(Patience_Ms);
  EXPECT_EQ(Result.Out, Expected);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Result.Exit_Status, 0);
}

// A terminal that hangs up while the program waits for the rest of a name fails the read: a device
// error, not the end of the input.
TEST_F(Read_Fruits_On_A_Terminal, AHangUpInTheMiddleOfANameIsADeviceError) {
  Type_And_Expect("apple\n", "APPLE 1 1 6\n");
  Terminal.Type("ber");
  // A read that starts after the hang-up sees the end of the input; one that waits sees the failure.
  ASSERT_TRUE(Program.Wait_Until_Asleep(Patience_Ms));
  Terminal.Hang_Up();
  const auto Result = Program.Finish(Patience_Ms);
  EXPECT_EQ(Result.Out, Expected);
  EXPECT_EQ(Result.Err, Read_Failed);
  EXPECT_EQ(Result.Exit_Status, 1);
}
#endif

}  // namespace
