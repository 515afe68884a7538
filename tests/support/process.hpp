// Running a real program with chosen standard streams, for tests of whole-process behaviour.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orvane::testing {

// What a standard stream of the child is connected to.
struct Stream_Setup {
  // Broken_Pipe: a pipe whose other end is already closed (no reader for output, no writer for
  // input). Descriptor: a descriptor of the test's own, such as a terminal, shared with the child.
  enum Kind { Pipe, Closed, Path, Broken_Pipe, Descriptor } What = Pipe;
  std::string Target;  // for Path: the file opened (created and truncated for output)
  int Fd = -1;         // for Descriptor

  static Stream_Setup Piped() { return {}; }
  static Stream_Setup Closed_Descriptor() { return {Closed, {}}; }
  static Stream_Setup File(std::string Name) { return {Path, std::move(Name)}; }
  static Stream_Setup Pipe_Without_Peer() { return {Broken_Pipe, {}}; }
  static Stream_Setup Shared(int Fd) { return {Descriptor, {}, Fd}; }
};

struct Run_Options {
  std::vector<std::string> Arguments;  // after the program name
  std::string Input;                   // written to a piped standard input, then closed
  Stream_Setup Stdin, Stdout, Stderr;
  bool Merge_Stderr_Into_Stdout = false;  // one pipe for both, to see the order of their writes
  // Signals the child starts with ignored (kept across exec). SIGPIPE has its default action
  // unless it is listed here.
  std::vector<int> Ignored_Signals;
  // The child's RLIMIT_FSIZE in bytes: a regular file it writes cannot grow past it. -1: unchanged.
  long long File_Size_Limit = -1;
};

struct Run_Result {
  std::string Out;       // what a piped standard output received (both streams when merged)
  std::string Err;       // what a piped standard error received
  int Exit_Status = -1;  // -1 when the child was ended by a signal
  int Signal = 0;
  bool Core_Dumped = false;
};

Run_Result Run_Program(const std::string& Program, const Run_Options& Options = {});

// A program started as Run_Program starts it and left running, for tests that act while it runs
// and look at what it has written so far. Its piped output is collected only inside the calls
// below. A program still running when the object goes is killed and reaped.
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
  // while it waits for input; false when Timeout_Ms passes first.
  bool Wait_Until_Asleep(int Timeout_Ms);
  // What it has written so far.
  const std::string& Out() const { return Result.Out; }
  const std::string& Err() const { return Result.Err; }
  // Collects the rest of the output and waits for the program's end; a program that has not
  // closed its output after Timeout_Ms (-1: no limit) is killed first.
  Run_Result Finish(int Timeout_Ms = -1);

 private:
  int Child = -1;
  int Fds[2] = {-1, -1};  // standard output and standard error, -1 once closed
  Run_Result Result;
};

// Forks; the child sets up its signals, file-size limit and standard streams as Options says and
// runs In_Child, which must end the process (an exec, or _exit). The parent feeds Input to a piped
// standard input, collects the piped output and waits for the status.
Run_Result Run_Forked(const Run_Options& Options, const std::function<void()>& In_Child);

// Runs a function of the test program in a forked child, for the paths that end the process or
// change its standard streams; the child ends with _exit of what Body returns, unless Body ends the
// process itself. Arguments are not used.
Run_Result Run_In_Child(const std::function<int()>& Body, const Run_Options& Options = {});

}  // namespace orvane::testing
