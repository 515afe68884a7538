// Running a real program with chosen standard streams, for tests of whole-process behaviour: one
// way to start a program and collect what it wrote and how it ended, with one implementation per
// platform (process_posix.cpp, process_windows.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::testing {

// What a standard stream of the child is connected to.
struct Stream_Setup {
  // Broken_Pipe: a pipe whose other end is already closed (no reader for output, no writer for
  // input). Descriptor: a descriptor of the test's own, such as a terminal, shared with the child.
  // Read_Only: for output, a handle on the file Target opened for reading alone, so that every
  // write to it fails.
  enum Kind { Pipe, Closed, Path, Broken_Pipe, Descriptor, Read_Only } What = Pipe;
  std::string Target;  // for Path: the file opened (created and truncated for output)
  int Fd = -1;         // for Descriptor

  static Stream_Setup Piped() { return {}; }
  static Stream_Setup Closed_Descriptor() { return {Closed, {}}; }
  static Stream_Setup File(std::string Name) { return {Path, std::move(Name)}; }
  static Stream_Setup Pipe_Without_Peer() { return {Broken_Pipe, {}}; }
  static Stream_Setup Shared(int Fd) { return {Descriptor, {}, Fd}; }
  static Stream_Setup Unwritable(std::string Name) { return {Read_Only, std::move(Name)}; }
  // An output that every write fails on: /dev/full on POSIX (no space), a handle opened without
  // write access on Windows, which has no such device.
  static Stream_Setup Failing_Output();
};

struct Run_Options {
  std::vector<std::string> Arguments;  // after the program name
  std::string Input;                   // written to a piped standard input, then closed
  Stream_Setup Stdin, Stdout, Stderr;
  bool Merge_Stderr_Into_Stdout = false;  // one pipe for both, to see the order of their writes
  // POSIX only (a test that sets them skips on Windows): signals the child starts with ignored
  // (kept across exec), SIGPIPE having its default action unless it is listed; and the child's
  // RLIMIT_FSIZE in bytes, so a regular file it writes cannot grow past it (-1: unchanged).
  std::vector<int> Ignored_Signals;
  long long File_Size_Limit = -1;
};

struct Run_Result {
  std::string Out;       // what a piped standard output received (both streams when merged)
  std::string Err;       // what a piped standard error received
  int Exit_Status = -1;  // POSIX: -1 when the child was ended by a signal; Windows: the exit code
  int Signal = 0;        // POSIX: the signal that ended the child; always 0 on Windows
  bool Core_Dumped = false;
};

// How a run that an unhandled fault ended shows: on POSIX the signal, with no exit status; on
// Windows the fault's exception code as the exit status. Signal_Number is the POSIX signal,
// Exception_Code the Windows code.
struct Fault_End {
  int Exit_Status;
  int Signal;
};
Fault_End Ended_By_Fault(int Signal_Number, unsigned Exception_Code);

Run_Result Run_Program(const std::string& Program, const Run_Options& Options = {});

// A program started as Run_Program starts it and left running, for tests that act while it runs
// and look at what it has written so far. A program still running when the object goes is killed
// and waited for.
class Running_Program {
 public:
  Running_Program(const std::string& Program, const Run_Options& Options = {});
  ~Running_Program();
  Running_Program(const Running_Program&) = delete;
  Running_Program& operator=(const Running_Program&) = delete;

  // Collects output until standard output holds at least Length bytes; false when Timeout_Ms
  // passes first or the program closes its output.
  bool Wait_For_Output(std::size_t Length, int Timeout_Ms);
  // Waits until the program sleeps in a system call (on Linux, from /proc/<pid>/stat), as it does
  // while it waits for input; false when Timeout_Ms passes first. Linux only.
  bool Wait_Until_Asleep(int Timeout_Ms);
  // How many bytes the program has read so far, from every file (on Linux, rchar of
  // /proc/<pid>/io); -1 when that cannot be told. Linux only.
  long long Bytes_Read() const;
  // What it has written so far.
  const std::string& Out() const;
  const std::string& Err() const;
  // Collects the rest of the output and waits for the program's end; a program that has not
  // closed its output after Timeout_Ms (-1: no limit) is killed first.
  Run_Result Finish(int Timeout_Ms = -1);

  struct State;  // the platform's handles and what was collected

 private:
  std::unique_ptr<State> Child;
};

// The path of the running test program, for running it again as a probe.
std::string This_Program();

// The bytes a text-mode stream writes for Text: each LF as the platform's line end (CR LF on
// Windows).
std::string As_Text(std::string_view Text);

// Sets the environment variable Variable to Value, or unsets it for null.
void Set_Environment(const char* Variable, const char* Value);

// Where temporary files go when TMPDIR names no directory, with the separator after it: /tmp/ on
// POSIX, the system's temporary directory on Windows.
std::string System_Temporary_Directory();

// Whether the program runs under Wine, which delivers some faults with other codes than Windows.
bool Under_Wine();

}  // namespace orvane::testing
