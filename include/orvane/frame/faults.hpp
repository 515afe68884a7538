// Hardware faults while main runs, turned into error occurrences.
#pragma once

#include <cstdint>

#include "orvane/core/exceptions.hpp"

namespace orvane {

// The identity and message a fault maps onto.
struct Fault {
  Exception_Id Id;
  const char* Message;
};

// A range of stack addresses, [Low, High).
struct Stack_Range {
  std::uintptr_t Low = 0;
  std::uintptr_t High = 0;
  bool Contains(const void* Address) const {
    const auto A = reinterpret_cast<std::uintptr_t>(Address);
    return A >= Low && A < High;
  }
};

// Installs the fault handlers, once for the process; Run_Catching_Faults calls it first. A call the
// platform refuses: Program_Error naming it, such as "frame-faults: sigaltstack failed", with the
// handlers left as they were, since faults would otherwise silently keep the default action.
void Install_Fault_Handlers();

// Runs Steps with hardware faults caught. A fault stores its mapping, to be read with Last_Fault,
// and control comes back to this frame, which calls On_Fault: the occurrence is raised from there,
// never from inside the platform's handler. A fault while On_Fault runs comes back the same way.
// A signal sent by another process, and a fault that would make the unhandled path loop (a second
// one before, or after, the shutdown began), take the platform's default action instead, as does
// every fault once this has returned.
void Run_Catching_Faults(void (*Steps)(), void (*On_Fault)());
// From here on a fault takes the platform's default action; called when the process is about to
// end.
void Remove_Fault_Handlers();
// The mapping of the latest fault.
Fault Last_Fault();
// The stack the latest fault abandoned: from its stack pointer (less what a function may use below
// it) up to this frame. The frames there were left without running their clean-up, and On_Fault's
// own frames reuse the memory, so nothing may be written through a pointer into it.
Stack_Range Abandoned_Stack();

}  // namespace orvane
