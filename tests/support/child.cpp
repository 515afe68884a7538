/*
 * Runs a callable of the test program in a forked child whose standard streams are wired as
 * Run_Options says, then gathers its output and how it ended. Three close-on-exec pipes are made
 * before the fork. The child connects descriptors 0 to 2, drops its spare pipe ends, runs Body and
 * leaves with _exit. The parent writes Input to the child's standard input and closes it, polls
 * standard output and standard error until both reach end of file, then reaps the child. Only the
 * Pipe, Closed and Path setups are handled; any other kind makes the child exit with 127.
 */
#include "support/child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace orvane::testing {

namespace {

// Throws with errno's number appended to What, for example "fork: 11".
void Check(bool Ok, const char* What) {
  if (!Ok) throw std::runtime_error(std::string(What) + ": " + std::to_string(errno));
}

// In the child: descriptor Fd as Setup says; Pipe_End is the child's end of its pipe.
void Connect(int Fd, const Stream_Setup& Setup, int Pipe_End, bool For_Output) {
  if (Setup.What == Stream_Setup::Pipe) {
    dup2(Pipe_End, Fd);
  } else if (Setup.What == Stream_Setup::Closed) {
    close(Fd);
  } else if (Setup.What == Stream_Setup::Path) {
    // An output file is created or truncated with mode 0644; an input file is opened read-only. If
    // open fails, the child ends with status 127.
    const int Opened = open(Setup.Target.c_str(), For_Output ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY, 0644);
    if (Opened < 0) _exit(127);
    dup2(Opened, Fd);
    close(Opened);
  } else {
    _exit(127);  // not offered here
  }
}

}  // namespace

Run_Result Run_In_Child(const std::function<int()>& Body, const Run_Options& Options) {
  int In[2], Out[2], Err[2];
  Check(pipe2(In, O_CLOEXEC) == 0 && pipe2(Out, O_CLOEXEC) == 0 && pipe2(Err, O_CLOEXEC) == 0, "pipe");

  // Nothing the parent buffered may come out twice.
  std::fflush(nullptr);
  const pid_t Child = fork();
  Check(Child >= 0, "fork");
  if (Child == 0) {
    // Whatever SIGPIPE handling the test program had is replaced by the default, so a write to a
    // closed pipe ends the child as it would end an ordinary process.
    signal(SIGPIPE, SIG_DFL);
    Connect(0, Options.Stdin, In[0], false);
    Connect(1, Options.Stdout, Out[1], true);
    // Descriptor 2 becomes a copy of 1, so the Err pipe is never written and its read end just
    // reaches end of file.
    if (Options.Merge_Stderr_Into_Stdout)
      dup2(1, 2);
    else
      Connect(2, Options.Stderr, Err[1], true);
    // Only ends above 2 are closed, because a pipe end can itself be 0, 1 or 2 when the test runs
    // without that stream. A leftover copy of In[1] would keep the child's standard input from
    // ever reaching end of file.
    for (int Fd : {In[0], In[1], Out[0], Out[1], Err[0], Err[1]})
      if (Fd > 2) close(Fd);
    const int Status = Body();
    // _exit skips stdio's flush, so buffered output is pushed out here first.
    std::fflush(nullptr);
    _exit(Status);
  }

  // The parent drops the child's ends, so its reads reach end of file once the child's copies
  // close.
  close(In[0]);
  close(Out[1]);
  close(Err[1]);
  // While input is written, SIGPIPE is ignored, so a child that has stopped reading only makes
  // write fail and the loop stop.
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
  // A read of 0 (end of file) or an error closes that stream and counts it down. A poll error
  // other than EINTR leaves the loop.
  for (int Open_Count = 2; Open_Count > 0;) {
    if (poll(Fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int I = 0; I < 2; ++I) {
      // Closed entries are set to -1, which poll skips.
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
  // Only one of these holds for a reaped child, so only that case's fields are set; the others
  // keep Run_Result's initial values.
  if (WIFEXITED(Status)) Result.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) {
    Result.Signal = WTERMSIG(Status);
    Result.Core_Dumped = WCOREDUMP(Status);
  }
  return Result;
}

}  // namespace orvane::testing
