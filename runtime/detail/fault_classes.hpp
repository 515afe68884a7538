// How the fault handler maps a signal onto an identity and a message; apart from the handler so
// every row can be checked without raising the fault.
#pragma once

#include <cstdint>

#include "runtime/faults.hpp"

namespace orvane::detail {

// What the handler knows of a fault.
struct Fault_Context {
  int Signal;
  int Code;                      // si_code
  std::uintptr_t Address;        // si_addr: the data address of a memory fault
  std::uintptr_t Stack_Pointer;  // at the faulting instruction; 0 when the platform does not say
  std::uintptr_t Stack_Top;      // above everything that runs under the frame
};

// Async-signal-safe: makes no allocation and touches no stdio. The access-violation rule looks at
// the memory 4096 bytes above Address without faulting.
Fault Classify_Fault(const Fault_Context& Context);

}  // namespace orvane::detail
