// The frame probe's platform parts on POSIX.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

#if defined(__linux__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

#include "frame/probe_platform.hpp"

namespace orvane::testing {

void* Read_Only_Pages() {
  const long Page = sysconf(_SC_PAGESIZE);
  // Both pages are mapped readable only, so any write into either one faults; if the mapping fails
  // the process ends with status 120.
  void* Pages = mmap(nullptr, 2 * static_cast<std::size_t>(Page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Pages == MAP_FAILED) _exit(120);
  return Pages;
}

void Limit_Stack() {
  rlimit Limit;
  getrlimit(RLIMIT_STACK, &Limit);
  // 8 << 20 is 8 MiB: an unlimited or larger soft limit is cut to 8 MiB, a smaller one is kept,
  // and the hard limit is left as it is.
  if (Limit.rlim_cur == RLIM_INFINITY || Limit.rlim_cur > 8 << 20) Limit.rlim_cur = 8 << 20;
  setrlimit(RLIMIT_STACK, &Limit);
}

void Bound_Run() {
  rlimit None{0, 0};
  // A zero core limit means a run ended by a fault writes no core file.
  setrlimit(RLIMIT_CORE, &None);
  // After 10 seconds SIGALRM arrives, and its default action ends the process.
  alarm(10);
}

void Make_Standard_Output_Fail() {
  const int Full = open("/dev/full", O_WRONLY);
  // Writes to /dev/full always fail, so putting it on descriptor 1 makes every later write to
  // standard output fail.
  if (Full < 0 || dup2(Full, 1) < 0) _exit(120);
}

// stderr no longer points at a real stream, so the first write through it faults.
void Make_Standard_Error_Fault() { stderr = reinterpret_cast<std::FILE*>(8); }

void Raise_Software_Exception() {
  std::fputs("no software exceptions on POSIX\n", stderr);
  _exit(120);
}

void Trap_Sent_By_Another_Process() {
  // The pid is read before fork, so the child knows which process to signal.
  const pid_t Parent = getpid();
  const pid_t Child = fork();
  if (Child < 0) _exit(120);
  if (Child == 0) {
    kill(Parent, SIGTRAP);
    _exit(0);
  }
  // pause returns after each handled signal, so the loop keeps waiting until SIGTRAP ends the
  // process.
  for (;;) pause();
}

namespace {

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
#if defined(__x86_64__)
// Checking the architecture first keeps a call number from another architecture's numbering from
// being misread; such calls are allowed unexamined.
constexpr unsigned This_Architecture = AUDIT_ARCH_X86_64;
#else
constexpr unsigned This_Architecture = AUDIT_ARCH_AARCH64;
#endif

constexpr unsigned Field(std::size_t Offset) { return static_cast<unsigned>(Offset); }
// With SECCOMP_RET_ERRNO, the matched call returns -1 and sets errno to EPERM instead of running.
constexpr unsigned Refusal = SECCOMP_RET_ERRNO | EPERM;
// The halves of the first argument, on a little-endian machine.
constexpr unsigned First_Low = Field(offsetof(seccomp_data, args));
// The second 32-bit word of the first argument.
constexpr unsigned First_High = First_Low + 4;

void Install(sock_filter* Program, unsigned short Length) {
  const sock_fprog Filter{Length, Program};
  // PR_SET_NO_NEW_PRIVS must be set before a process without privilege may install a filter.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filter) != 0)
    _exit(121);
}

// Calls number Call whose first argument is Argument fail with EPERM.
void Refuse_With_Argument(long Call, unsigned Argument) {
  // If the number differs, the jump of 3 lands on the allow; only the low half of the argument is
  // compared.
  sock_filter Program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Field(offsetof(seccomp_data, arch))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, This_Architecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Field(offsetof(seccomp_data, nr))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call), 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, First_Low),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Argument, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, Refusal),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  Install(Program, sizeof Program / sizeof Program[0]);
}

// Calls number Call whose first argument is not null fail with EPERM: those that set something,
// where a null one only asks. The sanitizers' runtime asks for the alternate stack as it runs.
void Refuse_Setting(long Call) {
  // A zero low half falls through to test the high half, and a nonzero one jumps 2 to the refusal;
  // only both halves zero, a null pointer, reach the allow.
  sock_filter Program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Field(offsetof(seccomp_data, arch))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, This_Architecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Field(offsetof(seccomp_data, nr))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call), 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, First_Low),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, First_High),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, Refusal),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  Install(Program, sizeof Program / sizeof Program[0]);
}
#endif

}  // namespace

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
void Refuse_Sigaltstack() {
  Refuse_Setting(SYS_sigaltstack);
  static char Stack[64 * 1024];
  stack_t Wanted{};
  Wanted.ss_sp = Stack;
  Wanted.ss_size = sizeof Stack;
  // A call that succeeds, or fails with any other error, shows the filter is not in force.
  if (sigaltstack(&Wanted, nullptr) == 0 || errno != EPERM) _exit(121);
}

void Refuse_Sigaction_On_Sigbus() {
  Refuse_With_Argument(SYS_rt_sigaction, SIGBUS);
  struct sigaction Old;
  // Even this query, with a null new action, is refused, because the filter matches on the signal
  // number alone.
  if (sigaction(SIGBUS, nullptr, &Old) == 0 || errno != EPERM) _exit(121);
}
#else
// Without the filter these end the same way, with status 121, as when it cannot be installed.
void Refuse_Sigaltstack() { _exit(121); }
void Refuse_Sigaction_On_Sigbus() { _exit(121); }
#endif

}  // namespace orvane::testing
