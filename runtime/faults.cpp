// Hardware faults while main runs: signal handlers on an alternate stack classify the fault and
// jump back to the frame, which raises the occurrence.
#include "runtime/faults.hpp"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "runtime/detail/fault_classes.hpp"
#include "runtime/report.hpp"

namespace orvane {

namespace detail {

namespace {

// A push, a call, the red zone or a stack probe touch at most this far below the stack pointer.
constexpr std::uintptr_t Below_Stack_Pointer = 64 * 1024;

// The stack grows down on demand, so everything from the stack pointer up to the stack's top is
// mapped and writable, and below it the kernel maps more as it is touched. A fault in that range,
// or just below the stack pointer, therefore means the stack could not grow any further. Any other
// address is an ordinary bad access, however near the stack it lies. One thread runs under the
// frame, so the stack pointer is always on the stack Stack_Top belongs to.
bool Is_Stack_Overflow(const Fault_Context& Context) {
  const std::uintptr_t SP = Context.Stack_Pointer;
  if (SP == 0 || SP > Context.Stack_Top) return false;
  const std::uintptr_t Lowest = SP > Below_Stack_Pointer ? SP - Below_Stack_Pointer : 0;
  return Context.Address >= Lowest && Context.Address <= Context.Stack_Top;
}

// The kernel copies one byte from Address into a fresh pipe, or fails with EFAULT: a test that
// cannot fault. A pipe that cannot be made counts as unreadable.
bool Is_Readable(std::uintptr_t Address) {
  int Ends[2];
  if (pipe(Ends) != 0) return false;
  const bool Readable = write(Ends[1], reinterpret_cast<const void*>(Address), 1) == 1;
  close(Ends[0]);
  close(Ends[1]);
  return Readable;
}

Fault Access_Violation(std::uintptr_t Address) {
  if (Address % 4 != 0 || !Is_Readable(Address + 4096)) return {Program_Error, "EXCEPTION_ACCESS_VIOLATION"};
  return {Storage_Error, "stack overflow (or erroneous memory access)"};
}

Fault Arithmetic_Fault(int Code) {
  switch (Code) {
    case FPE_INTDIV: return {Constraint_Error, "EXCEPTION_INT_DIVIDE_BY_ZERO"};
    case FPE_INTOVF: return {Constraint_Error, "EXCEPTION_INT_OVERFLOW"};
    case FPE_FLTDIV: return {Constraint_Error, "EXCEPTION_FLT_DIVIDE_BY_ZERO"};
    case FPE_FLTOVF: return {Constraint_Error, "EXCEPTION_FLT_OVERFLOW"};
    case FPE_FLTUND: return {Constraint_Error, "EXCEPTION_FLT_UNDERFLOW"};
    case FPE_FLTINV: return {Constraint_Error, "EXCEPTION_FLT_INVALID_OPERATION"};
    case FPE_FLTSUB: return {Constraint_Error, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"};
    default: return {Program_Error, "unhandled signal"};  // the inexact result among them
  }
}

}  // namespace

Fault Classify_Fault(const Fault_Context& Context) {
  switch (Context.Signal) {
    case SIGSEGV:
      if (Is_Stack_Overflow(Context)) return {Storage_Error, "EXCEPTION_STACK_OVERFLOW"};
      return Access_Violation(Context.Address);
    case SIGBUS:
      if (Context.Code == BUS_ADRALN) return {Constraint_Error, "EXCEPTION_DATATYPE_MISALIGNMENT"};
      return Access_Violation(Context.Address);
    case SIGFPE: return Arithmetic_Fault(Context.Code);
    case SIGILL:
      if (Context.Code == ILL_PRVOPC || Context.Code == ILL_PRVREG)
        return {Program_Error, "EXCEPTION_PRIV_INSTRUCTION"};
      break;
  }
  return {Program_Error, "unhandled signal"};
}

}  // namespace detail

namespace {

// SIGINT and SIGPIPE are left to the platform.
constexpr int Fault_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

stack_t Previous_Alternate_Stack;
bool Installed = false;

// Static rather than mapped, which saves two system calls per run and cannot fail. It has no guard
// page: the handler only classifies the fault (at most a pipe write to probe an address) and
// jumps, a few hundred bytes on top of the signal frame, so 64 KiB leaves room for the largest
// frame with extended register state. Aligned for the signal frame's own alignment.
alignas(64) char Alternate_Stack[64 * 1024];

// Null whenever no frame is there to take a jump.
sigjmp_buf* volatile Return_Point = nullptr;
std::uintptr_t Stack_Top = 0;
Fault Latest{Program_Error, "unhandled signal"};

// Whether a fault was turned into an occurrence before, and after, the shutdown began. The
// unhandled path meets at most one fault in each: one more means the raise, the shutdown or the
// report faults every time it runs, and jumping back would loop for ever.
bool Converted_Before_Shutdown = false;
bool Converted_After_Shutdown = false;

std::uintptr_t Stack_Pointer(const void* Context) {
  [[maybe_unused]] const auto* Machine = static_cast<const ucontext_t*>(Context);
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(Machine->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(Machine->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(Machine->uc_mcontext.sp);
#else
  return 0;  // unknown here: no fault counts as a stack overflow
#endif
}

bool May_Convert() {
  bool& Converted = Runtime_Finalized ? Converted_After_Shutdown : Converted_Before_Shutdown;
  if (Converted) return false;
  Converted = true;
  return true;
}

void Set_Default_Action(int Signal) {
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  sigemptyset(&Default.sa_mask);
  sigaction(Signal, &Default, nullptr);
}

void Take_Default_Action(int Signal, bool Sent) {
  Set_Default_Action(Signal);
  // A fault recurs when the instruction runs again; a sent signal must be sent again. It stays
  // pending until the handler returns.
  if (Sent) raise(Signal);
}

void Fault_Handler(int Signal, siginfo_t* Info, void* Context) {
  const int Saved_Errno = errno;
  sigjmp_buf* const Target = Return_Point;
  // A signal sent by a process (si_code <= 0) arrives at no particular instruction; jumping from
  // there is not safe, and it is not a fault of the program.
  const bool Sent = Info->si_code <= 0;
  if (Target == nullptr || Sent || !May_Convert()) {
    Take_Default_Action(Signal, Sent);
    errno = Saved_Errno;
    return;
  }
  Latest = detail::Classify_Fault(
      {Signal, Info->si_code, reinterpret_cast<std::uintptr_t>(Info->si_addr), Stack_Pointer(Context), Stack_Top});
  // Restores the mask saved with the return point, so the same fault can be caught again.
  siglongjmp(*Target, 1);
}

// A stack overflow can only be handled on a stack of its own. Without one (the platform asks for
// more), the handlers still run, on the faulting stack.
void Use_Alternate_Stack() {
  stack_t Stack{};
  Stack.ss_sp = Alternate_Stack;
  Stack.ss_size = sizeof Alternate_Stack;
  sigaltstack(&Stack, &Previous_Alternate_Stack);
}

}  // namespace

void Install_Fault_Handlers(sigjmp_buf& Point) {
  // Everything the frame runs is deeper than its caller; the margin covers the caller's own frame.
  volatile char Marker = 0;
  Stack_Top = reinterpret_cast<std::uintptr_t>(&Marker) + 64 * 1024;
  Return_Point = &Point;
  if (Installed) return;

  Use_Alternate_Stack();
  struct sigaction Action {};
  Action.sa_sigaction = Fault_Handler;
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the handler itself then ends the process.
  sigemptyset(&Action.sa_mask);
  for (int Signal : Fault_Signals) sigaddset(&Action.sa_mask, Signal);
  for (int Signal : Fault_Signals) sigaction(Signal, &Action, nullptr);
  Installed = true;
}

void Remove_Fault_Handlers() {
  // First, so a fault from here on takes the platform's default action.
  Return_Point = nullptr;
  if (!Installed) return;
  for (int Signal : Fault_Signals) Set_Default_Action(Signal);
  sigaltstack(&Previous_Alternate_Stack, nullptr);
  Installed = false;
}

Fault Last_Fault() { return Latest; }

}  // namespace orvane
