// Running a real program with chosen standard streams, for tests of whole-process behaviour.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvane::testing {

// What a standard stream of the child is connected to.
struct Stream_Setup {
  // Broken_Pipe: a pipe whose other end is already closed (no reader for output, no writer for
  // input).
  enum Kind { Pipe, Closed, Path, Broken_Pipe } What = Pipe;
  std::string Target;  // for Path: the file opened (created and truncated for output)

  static Stream_Setup Piped() { return {}; }
  static Stream_Setup Closed_Descriptor() { return {Closed, {}}; }
  static Stream_Setup File(std::string Name) { return {Path, std::move(Name)}; }
  static Stream_Setup Pipe_Without_Peer() { return {Broken_Pipe, {}}; }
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

// Forks; the child sets up its signals, file-size limit and standard streams as Options says and
// runs In_Child, which must end the process (an exec, or _exit). The parent feeds Input to a piped
// standard input, collects the piped output and waits for the status.
Run_Result Run_Forked(const Run_Options& Options, const std::function<void()>& In_Child);

// Runs a function of the test program in a forked child, for the paths that end the process or
// change its standard streams; the child ends with _exit of what Body returns, unless Body ends the
// process itself. Arguments are not used.
Run_Result Run_In_Child(const std::function<int()>& Body, const Run_Options& Options = {});

}  // namespace orvane::testing
