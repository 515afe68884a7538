// Hardware faults on POSIX: signal handlers on an alternate stack turn the fault into a fault code
// and jump back to the frame, which raises the occurrence.
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>

#include "frame/detail/signal_faults.hpp"
#include "orvane/frame/faults.hpp"

namespace orvane {

namespace detail {

namespace {

// A push, a call, the red zone or a stack probe touch at most this far below the stack pointer.
constexpr std::uintptr_t Below_Stack_Pointer = 64 * 1024;

// The stack grows down on demand, so everything from the stack pointer up to the stack's top is
// mapped and writable, and below it the kernel maps more as it is touched, down to its lowest
// bound. A fault in that range, and not far below the stack pointer, therefore means the stack
// could not grow any further. Any other address is an ordinary bad access, however near the stack
// it lies. One thread runs under the frame, so the stack pointer is on the stack Stack describes.
bool Is_Stack_Overflow(const Signal_Fault& Fault, const Stack_Bounds& Stack) {
  const std::uintptr_t SP = Fault.Stack_Pointer;
  if (SP == 0 || SP < Stack.Lowest || SP >= Stack.Top) return false;
  std::uintptr_t Lowest = SP > Below_Stack_Pointer ? SP - Below_Stack_Pointer : 0;
  if (Lowest < Stack.Lowest) Lowest = Stack.Lowest;
  return Fault.Address >= Lowest && Fault.Address < Stack.Top;
}

Fault_Code Arithmetic_Code(const Signal_Fault& Fault) {
  switch (Fault.Code) {
    // Some processors trap an overflowing quotient as a division by zero.
    case FPE_INTDIV:
      return Fault.Finding == Instruction_Finding::Nonzero_Divisor ? Fault_Code::Int_Overflow
                                                                   : Fault_Code::Int_Divide_By_Zero;
    case FPE_INTOVF: return Fault_Code::Int_Overflow;
    case FPE_FLTDIV: return Fault_Code::Flt_Divide_By_Zero;
    case FPE_FLTOVF: return Fault_Code::Flt_Overflow;
    case FPE_FLTUND: return Fault_Code::Flt_Underflow;
    case FPE_FLTINV: return Fault_Code::Flt_Invalid_Operation;
    case FPE_FLTSUB: return Fault_Code::Array_Bounds_Exceeded;
    case FPE_FLTRES: return Fault_Code::Flt_Inexact_Result;
    default: return Fault_Code::Unknown;
  }
}

}  // namespace

Fault_Code Code_For_Signal(const Signal_Fault& Fault, const Stack_Bounds& Stack) {
  switch (Fault.Signal) {
    case SIGSEGV:
      // Also what a general-protection fault arrives as, with no address.
      if (Fault.Finding == Instruction_Finding::Privileged) return Fault_Code::Priv_Instruction;
      if (Is_Stack_Overflow(Fault, Stack)) return Fault_Code::Stack_Overflow;
      return Fault_Code::Access_Violation;
    case SIGBUS:
      return Fault.Code == BUS_ADRALN ? Fault_Code::Datatype_Misalignment : Fault_Code::Access_Violation;
    case SIGFPE: return Arithmetic_Code(Fault);
    case SIGILL:
      if (Fault.Code == ILL_PRVOPC || Fault.Code == ILL_PRVREG) return Fault_Code::Priv_Instruction;
      return Fault_Code::Illegal_Instruction;
    case SIGTRAP: return Fault.Code == TRAP_TRACE ? Fault_Code::Single_Step : Fault_Code::Breakpoint;
    default: return Fault_Code::Unknown;
  }
}

// The kernel copies the bytes from Address into a fresh pipe, or fails with EFAULT: a read that
// cannot fault. At most one page at a time (no page is smaller than 4 KiB), since a copy that
// crosses into an unreadable page may fail whole. A pipe that cannot be made reads nothing.
std::size_t Read_Memory(std::uintptr_t Address, void* Into, std::size_t Size) {
  constexpr std::uintptr_t Page = 4096;
  int Ends[2];
  if (pipe(Ends) != 0) return 0;
  std::size_t Done = 0;
  while (Done < Size) {
    const std::uintptr_t From = Address + Done;
    std::size_t Chunk = Page - From % Page;
    if (Chunk > Size - Done) Chunk = Size - Done;
    if (write(Ends[1], reinterpret_cast<const void*>(From), Chunk) != static_cast<ssize_t>(Chunk)) break;
    if (read(Ends[0], static_cast<char*>(Into) + Done, Chunk) != static_cast<ssize_t>(Chunk)) break;
    Done += Chunk;
  }
  close(Ends[0]);
  close(Ends[1]);
  return Done;
}

bool Is_Readable(std::uintptr_t Address) {
  char Byte;
  return Read_Memory(Address, &Byte, 1) == 1;
}

}  // namespace detail

namespace {

// SIGINT and SIGPIPE are left to the platform.
struct Fault_Signal {
  int Number;
  const char* Refused;  // the message when its handler cannot be installed
};
constexpr Fault_Signal Fault_Signals[] = {
    {SIGSEGV, "frame-faults: sigaction failed for SIGSEGV"}, {SIGBUS, "frame-faults: sigaction failed for SIGBUS"},
    {SIGFPE, "frame-faults: sigaction failed for SIGFPE"},   {SIGILL, "frame-faults: sigaction failed for SIGILL"},
    {SIGTRAP, "frame-faults: sigaction failed for SIGTRAP"},
};

bool Installed = false;

// Static rather than mapped, which saves two system calls per run and cannot fail. It has no guard
// page: the handler only classifies the fault (a few pipe writes to read memory) and jumps, a few
// hundred bytes on top of the signal frame, so 64 KiB leaves room for the largest frame with
// extended register state. Aligned for the signal frame's own alignment.
alignas(64) char Alternate_Stack[64 * 1024];

// Null whenever no frame is there to take a jump.
sigjmp_buf* volatile Return_Point = nullptr;
// The frame the steps run below: everything under it is abandoned by a jump back.
volatile std::uintptr_t Steps_Frame = 0;
detail::Stack_Bounds Stack{0, 0};

// Puts back the default action and raises the signal again; it stays pending until the handler
// returns. A fault would also recur when its instruction runs again, but a trap would not, and a
// sent signal must be sent again.
void Take_Default_Action(int Signal) {
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  sigemptyset(&Default.sa_mask);
  sigaction(Signal, &Default, nullptr);
  raise(Signal);
}

void Fault_Handler(int Signal, siginfo_t* Info, void* Context) {
  const int Saved_Errno = errno;
  sigjmp_buf* const Target = Return_Point;
  // A signal sent by a process (si_code <= 0) arrives at no particular instruction; jumping from
  // there is not safe, and it is not a fault of the program.
  if (Target != nullptr && Info->si_code > 0) {
    const detail::Signal_Fault Fault{Signal, Info->si_code, reinterpret_cast<std::uintptr_t>(Info->si_addr),
                                     detail::Stack_Pointer_Of(Context),
                                     detail::Examine_Faulting_Instruction(*Info, Context)};
    const Stack_Range Abandoned = detail::Abandoned_Between(Fault.Stack_Pointer, Steps_Frame, Stack.Lowest);
    if (detail::Convert_Fault(detail::Code_For_Signal(Fault, Stack), Fault.Address, Abandoned)) {
      // The mask of the faulting code, without what the handler blocked, so the same fault can be
      // caught again; the return point saved none, which spares every run a system call.
      sigprocmask(SIG_SETMASK, &static_cast<const ucontext_t*>(Context)->uc_sigmask, nullptr);
      siglongjmp(*Target, 1);
    }
  }
  Take_Default_Action(Signal);
  errno = Saved_Errno;
}

// A frame of its own below Run_Catching_Faults, whose address bounds what a fault abandons.
[[gnu::noinline]] void Run_Steps(void (*Steps)()) {
  Steps_Frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  Steps();
}

}  // namespace

// Once: the handlers stay installed for the rest of the process. With no return point they take
// the default action themselves, which spares a normal run the system calls of removing them.
void Install_Fault_Handlers() {
  if (Installed) return;
  // A stack overflow can only be handled on a stack of its own.
  stack_t Alternate{};
  Alternate.ss_sp = Alternate_Stack;
  Alternate.ss_size = sizeof Alternate_Stack;
  if (sigaltstack(&Alternate, nullptr) != 0) Raise_Exception(Program_Error, "frame-faults: sigaltstack failed");

  struct sigaction Action {};
  Action.sa_sigaction = Fault_Handler;
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the handler itself then ends the process.
  sigemptyset(&Action.sa_mask);
  for (const Fault_Signal& Signal : Fault_Signals) sigaddset(&Action.sa_mask, Signal.Number);
  struct sigaction Before[std::size(Fault_Signals)];
  for (std::size_t K = 0; K < std::size(Fault_Signals); ++K) {
    if (sigaction(Fault_Signals[K].Number, &Action, &Before[K]) == 0) continue;
    // All or none: the handlers installed so far go again.
    for (std::size_t Undo = 0; Undo < K; ++Undo) sigaction(Fault_Signals[Undo].Number, &Before[Undo], nullptr);
    Raise_Exception(Program_Error, Fault_Signals[K].Refused);
  }
  Installed = true;
}

void Run_Catching_Faults(void (*Steps)(), void (*On_Fault)()) {
  Install_Fault_Handlers();
  // At start-up: the stack's top never moves, and a limit raised later is not worth a look per fault.
  Stack = detail::Read_Stack_Bounds(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  sigjmp_buf* const Outer = Return_Point;
  sigjmp_buf Point;
  // A fault lands here at any depth and as often as it happens: what On_Fault runs is covered too.
  if (sigsetjmp(Point, 0) == 0) {
    Return_Point = &Point;
    Run_Steps(Steps);
  } else {
    Run_Steps(On_Fault);
  }
  Return_Point = Outer;
}

void Remove_Fault_Handlers() { Return_Point = nullptr; }

}  // namespace orvane
