// Starting programs on POSIX: fork, then exec through the build's emulator when there is one.
#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace orvane::testing {

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) throw std::runtime_error(std::string(What) + ": " + std::to_string(errno));
}

// In the child: makes From (close-on-exec) the descriptor Fd, which survives the exec. From can
// already be Fd when the test itself runs without that standard stream.
void Move_To(int From, int Fd) {
  if (From == Fd)
    fcntl(Fd, F_SETFD, 0);
  else
    dup2(From, Fd);
}

// In the child: connect descriptor Fd as Setup says; Pipe_End is the child's end of its pipe.
void Connect(int Fd, const Stream_Setup& Setup, int Pipe_End, bool For_Output) {
  switch (Setup.What) {
    case Stream_Setup::Pipe: Move_To(Pipe_End, Fd); break;
    case Stream_Setup::Closed: close(Fd); break;
    case Stream_Setup::Path: {
      const int Flags = For_Output ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
      const int Opened = open(Setup.Target.c_str(), Flags, 0644);
      if (Opened < 0) _exit(127);
      dup2(Opened, Fd);
      close(Opened);
      break;
    }
    case Stream_Setup::Read_Only: {
      const int Opened = open(Setup.Target.c_str(), O_RDONLY);
      if (Opened < 0) _exit(127);
      dup2(Opened, Fd);
      close(Opened);
      break;
    }
    case Stream_Setup::Descriptor: Move_To(Setup.Fd, Fd); break;
    case Stream_Setup::Broken_Pipe: {
      int Ends[2];
      if (pipe2(Ends, O_CLOEXEC) != 0) _exit(127);
      const int Kept = For_Output ? Ends[1] : Ends[0];
      close(For_Output ? Ends[0] : Ends[1]);
      Move_To(Kept, Fd);
      break;
    }
  }
}

// A child started: its pid and the parent's ends of its output pipes.
struct Started {
  pid_t Child;
  int Out, Err;
};

// Forks; the child sets itself up as Options says and runs In_Child; the parent writes Input to a
// piped standard input and closes it.
Started Start(const Run_Options& Options, const std::function<void()>& In_Child) {
  int In[2], Out[2], Err[2];
  Check(pipe2(In, O_CLOEXEC) == 0 && pipe2(Out, O_CLOEXEC) == 0 && pipe2(Err, O_CLOEXEC) == 0, "pipe");

  // Nothing the parent buffered may come out twice.
  std::fflush(nullptr);
  const pid_t Child = fork();
  Check(Child >= 0, "fork");
  if (Child == 0) {
    signal(SIGPIPE, SIG_DFL);
    for (int Signal : Options.Ignored_Signals) signal(Signal, SIG_IGN);
    if (Options.File_Size_Limit >= 0) {
      const rlimit Limit{static_cast<rlim_t>(Options.File_Size_Limit),
                         static_cast<rlim_t>(Options.File_Size_Limit)};
      if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) _exit(127);
    }
    Connect(0, Options.Stdin, In[0], false);
    Connect(1, Options.Stdout, Out[1], true);
    if (Options.Merge_Stderr_Into_Stdout)
      dup2(1, 2);
    else
      Connect(2, Options.Stderr, Err[1], true);
    // A body that runs without an exec must not keep the pipes open itself.
    for (int Fd : {In[0], In[1], Out[0], Out[1], Err[0], Err[1]})
      if (Fd > 2) close(Fd);
    In_Child();
    _exit(127);
  }

  close(In[0]);
  close(Out[1]);
  close(Err[1]);
  // The input is small; a child that stops reading early just makes the write fail.
  const auto Old = signal(SIGPIPE, SIG_IGN);
  for (std::size_t Done = 0; Done < Options.Input.size();) {
    const ssize_t N = write(In[1], Options.Input.data() + Done, Options.Input.size() - Done);
    if (N <= 0) break;
    Done += static_cast<std::size_t>(N);
  }
  signal(SIGPIPE, Old);
  close(In[1]);
  return {Child, Out[0], Err[0]};
}

// Reads what the open descriptors of Fds (standard output, standard error) bring into Result,
// closing and marking -1 each that ends, until Enough says so, both have ended, or Timeout_Ms
// (-1: none) passes. Returns whether Enough said so.
bool Collect(int (&Fds)[2], Run_Result& Result, int Timeout_Ms, const std::function<bool()>& Enough) {
  using Clock = std::chrono::steady_clock;
  const auto Deadline = Clock::now() + std::chrono::milliseconds(Timeout_Ms);
  std::string* Sinks[2] = {&Result.Out, &Result.Err};
  for (;;) {
    if (Enough()) return true;
    if (Fds[0] < 0 && Fds[1] < 0) return false;
    int Wait = -1;
    if (Timeout_Ms >= 0) {
      const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
      if (Left <= 0) return false;
      Wait = static_cast<int>(Left);
    }
    pollfd Polled[2] = {{Fds[0], POLLIN, 0}, {Fds[1], POLLIN, 0}};
    const int Ready = poll(Polled, 2, Wait);
    if (Ready < 0 && errno != EINTR) return false;
    if (Ready <= 0) continue;
    for (int I = 0; I < 2; ++I) {
      if (Fds[I] < 0 || Polled[I].revents == 0) continue;
      char Buffer[4096];
      const ssize_t N = read(Fds[I], Buffer, sizeof Buffer);
      if (N > 0) {
        Sinks[I]->append(Buffer, static_cast<std::size_t>(N));
      } else {
        close(Fds[I]);
        Fds[I] = -1;
      }
    }
  }
}

// The command that runs the build's own programs, its words separated by "|": a cross build's
// emulator (CMAKE_CROSSCOMPILING_EMULATOR), empty in a native build. The tests start every
// program through it; nothing is registered with the kernel to run foreign binaries.
std::vector<std::string> Emulator_Words() {
  std::vector<std::string> Words;
  const std::string Command = ORVANE_EMULATOR;
  for (std::size_t Start = 0; Start < Command.size();) {
    std::size_t End = Command.find('|', Start);
    if (End == std::string::npos) End = Command.size();
    if (End > Start) Words.push_back(Command.substr(Start, End - Start));
    Start = End + 1;
  }
  return Words;
}

// qemu-user reports a signal that ended its guest on the guest's standard error, a line no native
// run writes; it is dropped, so a run reads the same under the emulator.
void Drop_Emulator_Note(std::string& Err) {
  const std::string Note = "qemu: uncaught target signal ";
  const std::size_t Line = Err.rfind(Note);
  if (Line != std::string::npos && (Line == 0 || Err[Line - 1] == '\n') && Err.back() == '\n' &&
      Err.find('\n', Line) == Err.size() - 1)
    Err.erase(Line);
}

void Wait_For_Status(pid_t Child, Run_Result& Result) {
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(Status)) Result.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) {
    Result.Signal = WTERMSIG(Status);
    Result.Core_Dumped = WCOREDUMP(Status);
    if (!Emulator_Words().empty()) Drop_Emulator_Note(Result.Err);
  }
}

// The argument vector of Program run with Arguments, through the emulator when there is one,
// over Words, which must outlive it. Its first word is what to execute (looked up on PATH when it
// has no slash: the emulator).
std::vector<char*> Argv_Of(const std::string& Program, const std::vector<std::string>& Arguments,
                           std::vector<std::string>& Words) {
  Words = Emulator_Words();
  Words.push_back(Program);
  Words.insert(Words.end(), Arguments.begin(), Arguments.end());
  std::vector<char*> Argv;
  for (std::string& Word : Words) Argv.push_back(Word.data());
  Argv.push_back(nullptr);
  return Argv;
}

Run_Result Run_Forked(const Run_Options& Options, const std::function<void()>& In_Child) {
  const Started Child = Start(Options, In_Child);
  int Fds[2] = {Child.Out, Child.Err};
  Run_Result Result;
  Collect(Fds, Result, -1, [] { return false; });
  Wait_For_Status(Child.Child, Result);
  return Result;
}

}  // namespace

Stream_Setup Stream_Setup::Failing_Output() { return File("/dev/full"); }

Fault_End Ended_By_Fault(int Signal_Number, unsigned) { return {-1, Signal_Number}; }

Run_Result Run_Program(const std::string& Program, const Run_Options& Options) {
  std::vector<std::string> Words;
  std::vector<char*> Argv = Argv_Of(Program, Options.Arguments, Words);
  return Run_Forked(Options, [&] { execvp(Argv[0], Argv.data()); });
}

struct Running_Program::State {
  pid_t Child = -1;
  int Fds[2] = {-1, -1};  // standard output and standard error, -1 once closed
  Run_Result Result;
};

Running_Program::Running_Program(const std::string& Program, const Run_Options& Options)
    : Child(std::make_unique<State>()) {
  std::vector<std::string> Words;
  std::vector<char*> Argv = Argv_Of(Program, Options.Arguments, Words);
  const Started Started_Child = Start(Options, [&] { execvp(Argv[0], Argv.data()); });
  Child->Child = Started_Child.Child;
  Child->Fds[0] = Started_Child.Out;
  Child->Fds[1] = Started_Child.Err;
}

Running_Program::~Running_Program() {
  if (Child->Child < 0) return;
  kill(Child->Child, SIGKILL);
  for (int& Fd : Child->Fds)
    if (Fd >= 0) close(Fd);
  Wait_For_Status(Child->Child, Child->Result);
}

const std::string& Running_Program::Out() const { return Child->Result.Out; }
const std::string& Running_Program::Err() const { return Child->Result.Err; }

bool Running_Program::Wait_For_Output(std::size_t Length, int Timeout_Ms) {
  return Collect(Child->Fds, Child->Result, Timeout_Ms, [&] { return Child->Result.Out.size() >= Length; });
}

bool Running_Program::Wait_Until_Asleep(int Timeout_Ms) {
  const std::string Path = "/proc/" + std::to_string(Child->Child) + "/stat";
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeout_Ms);
  do {
    std::ifstream Stat(Path);
    std::string Line;
    std::getline(Stat, Line);
    // The state follows the command name, which is in parentheses and may hold anything.
    const std::size_t Close = Line.rfind(')');
    if (Close != std::string::npos && Close + 2 < Line.size() && Line[Close + 2] == 'S') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < Deadline);
  return false;
}

long long Running_Program::Bytes_Read() const {
  std::ifstream Io("/proc/" + std::to_string(Child->Child) + "/io");
  for (std::string Line; std::getline(Io, Line);)
    if (Line.rfind("rchar: ", 0) == 0) return std::stoll(Line.substr(7));
  return -1;
}

Run_Result Running_Program::Finish(int Timeout_Ms) {
  Collect(Child->Fds, Child->Result, Timeout_Ms, [] { return false; });
  if (Child->Fds[0] >= 0 || Child->Fds[1] >= 0) {
    kill(Child->Child, SIGKILL);
    Collect(Child->Fds, Child->Result, -1, [] { return false; });
  }
  Wait_For_Status(Child->Child, Child->Result);
  Child->Child = -1;
  return Child->Result;
}

// Under an emulator too: qemu-user answers for the program it runs.
std::string This_Program() {
  std::string Path(4096, '\0');
  const ssize_t Length = readlink("/proc/self/exe", Path.data(), Path.size());
  Check(Length > 0, "readlink /proc/self/exe");
  Path.resize(static_cast<std::size_t>(Length));
  return Path;
}

std::string As_Text(std::string_view Text) { return std::string(Text); }

bool Under_Wine() { return false; }

void Set_Environment(const char* Variable, const char* Value) {
  if (Value != nullptr)
    setenv(Variable, Value, 1);
  else
    unsetenv(Variable);
}

std::string System_Temporary_Directory() { return "/tmp/"; }

}  // namespace orvane::testing
