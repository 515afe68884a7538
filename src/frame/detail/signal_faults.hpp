// How a POSIX signal becomes a fault code, and what the signal handling needs from the operating
// system and the processor: the stack's bounds, the faulting stack pointer, what the faulting
// instruction shows, and memory read without faulting.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>

#include "frame/detail/fault_codes.hpp"

namespace orvane::detail {

// The addresses the main thread's stack may take: from Lowest (0: no bound) up to, not including,
// Top.
struct Stack_Bounds {
  std::uintptr_t Lowest;
  std::uintptr_t Top;
};

// What the faulting instruction shows about a fault the signal alone leaves open.
enum class Instruction_Finding {
  None,             // nothing, or it could not be read or decoded
  Privileged,       // a general-protection fault on an instruction user code may not run
  Nonzero_Divisor,  // a division trap whose quotient overflowed
};

// What the handler knows of a fault.
struct Signal_Fault {
  int Signal;
  int Code;                      // si_code
  std::uintptr_t Address;        // si_addr: the data address of a memory fault
  std::uintptr_t Stack_Pointer;  // at the faulting instruction; 0 when the processor is not known
  Instruction_Finding Finding;
};

// The row a fault belongs to. A memory fault is a stack overflow when its address lies inside
// Stack and near the faulting stack pointer.
Fault_Code Code_For_Signal(const Signal_Fault& Fault, const Stack_Bounds& Stack);

// Operating system: the bounds of the stack mapping that holds Inside, which may grow down as far
// as the stack size limit and the kernel's guard gap allow. Falls back to a guess just above Inside
// and no lower bound when the mappings cannot be read.
Stack_Bounds Read_Stack_Bounds(std::uintptr_t Inside);

// Processor: the stack pointer in the signal's machine context, or 0.
std::uintptr_t Stack_Pointer_Of(const void* Context);
// Processor: reads and decodes the faulting instruction when the fault needs it.
// Async-signal-safe.
Instruction_Finding Examine_Faulting_Instruction(const siginfo_t& Info, const void* Context);

// Copies up to Size bytes from Address into Into, stopping at the first byte that cannot be read;
// returns how many were copied. Never faults. Async-signal-safe.
std::size_t Read_Memory(std::uintptr_t Address, void* Into, std::size_t Size);

}  // namespace orvane::detail
