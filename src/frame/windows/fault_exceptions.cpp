// Hardware faults on Windows: a vectored exception handler reads the exception code, which is the
// fault table's own, and sends the faulting thread back to the frame, which raises the occurrence.
#include <malloc.h>
#include <windows.h>

#include <cstdint>

#include "frame/detail/fault_codes.hpp"
#include "orvane/frame/faults.hpp"

namespace orvane {

namespace detail {

// From the memory's own state, not by touching it: a read that faults here would reach the
// handler while it runs.
bool Is_Readable(std::uintptr_t Address) {
  MEMORY_BASIC_INFORMATION Info;
  if (VirtualQuery(reinterpret_cast<const void*>(Address), &Info, sizeof Info) == 0) return false;
  constexpr DWORD Readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  // A guard page faults once before it can be read.
  return Info.State == MEM_COMMIT && (Info.Protect & Readable) != 0 && (Info.Protect & PAGE_GUARD) == 0;
}

}  // namespace detail

namespace {

using detail::Fault_Code;

// The codes the processor raises, each a row of the table or its last. Anything else was raised by
// a program (a C++ exception, a runtime's own code) and passes untouched.
bool Is_Hardware_Fault(DWORD Code) {
  switch (static_cast<Fault_Code>(Code)) {
    case Fault_Code::Access_Violation:
    case Fault_Code::Stack_Overflow:
    case Fault_Code::Datatype_Misalignment:
    case Fault_Code::Array_Bounds_Exceeded:
    case Fault_Code::Flt_Denormal_Operand:
    case Fault_Code::Flt_Divide_By_Zero:
    case Fault_Code::Flt_Inexact_Result:
    case Fault_Code::Flt_Invalid_Operation:
    case Fault_Code::Flt_Overflow:
    case Fault_Code::Flt_Stack_Check:
    case Fault_Code::Flt_Underflow:
    case Fault_Code::Int_Divide_By_Zero:
    case Fault_Code::Int_Overflow:
    case Fault_Code::Priv_Instruction:
    case Fault_Code::Single_Step:
    case Fault_Code::Noncontinuable_Exception:
    case Fault_Code::Invalid_Disposition:
    case Fault_Code::Breakpoint:
    case Fault_Code::Illegal_Instruction: return true;
    default: return false;
  }
}

// Where a fault goes back to: the frame's jump buffer (__builtin_setjmp's five words), and a stack
// address below the frame, from which the thread makes the jump.
struct Return_Point {
  void* Jump[5];
  std::uintptr_t Below_Frame;
};

bool Installed = false;
// Null whenever no frame is there to take a jump.
Return_Point* volatile Current = nullptr;
// The latest fault overflowed the stack: its guard page is gone until it is put back.
volatile bool Guard_Page_Used = false;

// Runs in place of the faulting instruction, on the stack below the frame.
[[noreturn]] void Jump_To_Frame() { __builtin_longjmp(Current->Jump, 1); }

LONG CALLBACK Fault_Handler(EXCEPTION_POINTERS* Pointers) {
  const EXCEPTION_RECORD& Record = *Pointers->ExceptionRecord;
  Return_Point* const Target = Current;
  if (Target == nullptr || !Is_Hardware_Fault(Record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  const auto Code = static_cast<Fault_Code>(Record.ExceptionCode);
  // The second word of an access violation's information is the data address.
  const std::uintptr_t Address =
      Code == Fault_Code::Access_Violation && Record.NumberParameters >= 2 ? Record.ExceptionInformation[1] : 0;
  CONTEXT& Context = *Pointers->ContextRecord;
  const Stack_Range Abandoned = detail::Abandoned_Between(Context.Rsp, Target->Below_Frame, 0);
  // Passed on, the fault reaches the start-up code's last-resort filter and then the system.
  if (!detail::Convert_Fault(Code, Address, Abandoned)) return EXCEPTION_CONTINUE_SEARCH;
  if (Code == Fault_Code::Stack_Overflow) Guard_Page_Used = true;
  // The handler returns to the system, which ends the exception and resumes the thread at
  // Jump_To_Frame: the faulting stack is left at once, and nothing is raised from inside the
  // handler. The stack pointer is as a call leaves it: 8 below a multiple of 16.
  Context.Rsp = ((Target->Below_Frame - 128) & ~std::uintptr_t{15}) - 8;
  Context.Rip = reinterpret_cast<DWORD64>(&Jump_To_Frame);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// A frame of its own below Run_Catching_Faults, so that the stack the jump is made from lies below
// everything the jump goes back to, on pages Steps has already touched.
[[gnu::noinline]] void Run_Steps(Return_Point& Point, void (*Steps)()) {
  Point.Below_Frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  Current = &Point;
  Steps();
}

}  // namespace

// Once: the handler stays for the rest of the process and passes every exception on while no frame
// is there.
void Install_Fault_Handlers() {
  if (Installed) return;
  if (AddVectoredExceptionHandler(1, Fault_Handler) == nullptr)
    Raise_Exception(Program_Error, "frame-faults: AddVectoredExceptionHandler failed");
  Installed = true;
}

void Run_Catching_Faults(void (*Steps)(), void (*On_Fault)()) {
  Install_Fault_Handlers();
  Return_Point* const Outer = Current;
  Return_Point Point;
  // A fault lands here at any depth and as often as it happens: what On_Fault runs is covered too.
  if (__builtin_setjmp(Point.Jump) == 0) {
    Run_Steps(Point, Steps);
  } else {
    // Far above the overflowed pages now: the guard page goes back, so a second overflow is caught
    // as the first was.
    if (Guard_Page_Used) {
      Guard_Page_Used = false;
      _resetstkoflw();
    }
    Run_Steps(Point, On_Fault);
  }
  Current = Outer;
}

void Remove_Fault_Handlers() { Current = nullptr; }

}  // namespace orvane
