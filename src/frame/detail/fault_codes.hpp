// The fault table's own codes and what every platform's fault handling shares: the table, the
// readability test its access-violation row needs, and the rule that keeps the unhandled path from
// looping. A platform turns its faults into these codes; Windows raises them as they are.
#pragma once

#include <cstdint>

#include "orvane/frame/faults.hpp"

namespace orvane::detail {

enum class Fault_Code : std::uint32_t {
  Access_Violation = 0xC0000005,
  Stack_Overflow = 0xC00000FD,
  Datatype_Misalignment = 0x80000002,
  Array_Bounds_Exceeded = 0xC000008C,
  Flt_Denormal_Operand = 0xC000008D,
  Flt_Divide_By_Zero = 0xC000008E,
  Flt_Inexact_Result = 0xC000008F,
  Flt_Invalid_Operation = 0xC0000090,
  Flt_Overflow = 0xC0000091,
  Flt_Stack_Check = 0xC0000092,
  Flt_Underflow = 0xC0000093,
  Int_Divide_By_Zero = 0xC0000094,
  Int_Overflow = 0xC0000095,
  Priv_Instruction = 0xC0000096,
  Single_Step = 0x80000004,
  Noncontinuable_Exception = 0xC0000025,
  Invalid_Disposition = 0xC0000026,
  // Codes with no row of their own, named because platforms produce them.
  Breakpoint = 0x80000003,
  Illegal_Instruction = 0xC000001D,
  Unknown = 0,
};

// The identity and message of a fault with Code; Address is the data address of an access
// violation. Async-signal-safe: no allocation, no stdio; the access-violation rule looks at the
// memory 4096 bytes above Address without faulting.
Fault Fault_For(Fault_Code Code, std::uintptr_t Address);

// Maps the fault and keeps the mapping for Last_Fault, and Abandoned for Abandoned_Stack, unless one
// more conversion would make the unhandled path loop (a second fault before the shutdown began, or
// after): then returns false, and the platform takes its default action. Async-signal-safe.
bool Convert_Fault(Fault_Code Code, std::uintptr_t Address, Stack_Range Abandoned);

// The stack a fault at Stack_Pointer abandons when control goes back to a frame at Frame: a
// function may keep data just below its stack pointer (x86-64's red zone), so that is included.
// Lowest: the stack's lowest address, for a processor whose stack pointer is not known (0).
Stack_Range Abandoned_Between(std::uintptr_t Stack_Pointer, std::uintptr_t Frame, std::uintptr_t Lowest);

// Platform: whether one byte at Address can be read, found out without faulting.
// Async-signal-safe.
bool Is_Readable(std::uintptr_t Address);

}  // namespace orvane::detail
