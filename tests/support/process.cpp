#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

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

}  // namespace

Run_Result Run_Forked(const Run_Options& Options, const std::function<void()>& In_Child) {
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

  Run_Result Result;
  pollfd Fds[2] = {{Out[0], POLLIN, 0}, {Err[0], POLLIN, 0}};
  std::string* Sinks[2] = {&Result.Out, &Result.Err};
  for (int Open_Count = 2; Open_Count > 0;) {
    if (poll(Fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int I = 0; I < 2; ++I) {
      if (Fds[I].fd < 0 || Fds[I].revents == 0) continue;
      char Buffer[4096];
      const ssize_t N = read(Fds[I].fd, Buffer, sizeof Buffer);
      if (N > 0) {
        Sinks[I]->append(Buffer, static_cast<std::size_t>(N));
      } else {
        close(Fds[I].fd);
        Fds[I].fd = -1;
        --Open_Count;
      }
    }
  }

  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(Status)) Result.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) {
    Result.Signal = WTERMSIG(Status);
    Result.Core_Dumped = WCOREDUMP(Status);
  }
  return Result;
}

Run_Result Run_Program(const std::string& Program, const Run_Options& Options) {
  std::vector<std::string> Words{Program};
  Words.insert(Words.end(), Options.Arguments.begin(), Options.Arguments.end());
  std::vector<char*> Argv;
  for (std::string& Word : Words) Argv.push_back(Word.data());
  Argv.push_back(nullptr);
  return Run_Forked(Options, [&] { execv(Program.c_str(), Argv.data()); });
}

Run_Result Run_In_Child(const std::function<int()>& Body, const Run_Options& Options) {
  return Run_Forked(Options, [&] {
    const int Status = Body();
    std::fflush(nullptr);
    _exit(Status);
  });
}

}  // namespace orvane::testing
