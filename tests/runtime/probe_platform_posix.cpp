// The frame probe's platform parts on POSIX.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/probe_platform.hpp"

namespace orvane::testing {

// Exits with 120, the same status the probe's main returns for an unknown probe name, so a setup
// failure is not mistaken for a fault result.
void* Read_Only_Pages() {
  const long Page = sysconf(_SC_PAGESIZE);
  void* Pages = mmap(nullptr, 2 * static_cast<std::size_t>(Page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Pages == MAP_FAILED) _exit(120);
  return Pages;
}

// Only the soft limit changes: an unlimited limit, or one above 8 MiB (8 << 20), is lowered to 8
// MiB so that recursion overflows before it exhausts memory.
void Limit_Stack() {
  rlimit Limit;
  getrlimit(RLIMIT_STACK, &Limit);
  if (Limit.rlim_cur == RLIM_INFINITY || Limit.rlim_cur > 8 << 20) Limit.rlim_cur = 8 << 20;
  setrlimit(RLIMIT_STACK, &Limit);
}

// No core file is written, and SIGALRM ends the run after 10 seconds if it loops.
void Bound_Run() {
  rlimit None{0, 0};
  setrlimit(RLIMIT_CORE, &None);
  alarm(10);
}

// Every write to descriptor 1 now fails, because /dev/full refuses all writes.
void Make_Standard_Output_Fail() {
  const int Full = open("/dev/full", O_WRONLY);
  if (Full < 0 || dup2(Full, 1) < 0) _exit(120);
}

void Make_Standard_Error_Fault() { stderr = reinterpret_cast<std::FILE*>(8); }

void Raise_Software_Exception() {
  std::fputs("no software exceptions on POSIX\n", stderr);
  _exit(120);
}

// The parent waits in pause, looping because pause returns after every handled signal, until the
// SIGTRAP sent by its child ends the run.
void Trap_Sent_By_Another_Process() {
  const pid_t Parent = getpid();
  const pid_t Child = fork();
  if (Child < 0) _exit(120);
  if (Child == 0) {
    kill(Parent, SIGTRAP);
    _exit(0);
  }
  for (;;) pause();
}

}  // namespace orvane::testing
