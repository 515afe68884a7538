// Hardware faults while main runs, turned into error occurrences.
#pragma once

#include <csetjmp>

#include "runtime/exceptions.hpp"

namespace orvane {

// The identity and message a fault maps onto.
struct Fault {
  Exception_Id Id;
  const char* Message;
};

// Installs handlers for SIGSEGV, SIGBUS, SIGFPE and SIGILL on an alternate signal stack. A fault
// stores its mapping, to be read with Last_Fault, and jumps to Return_Point, restoring the signal
// mask saved there; the occurrence is raised from the frame, never from inside the handler. A
// signal sent by another process, a fault with no return point, and a fault that would make the
// unhandled path loop (a second one before, or after, the shutdown began) take the platform's
// default action instead.
void Install_Fault_Handlers(sigjmp_buf& Return_Point);
// Puts back the platform's default handling; called whenever main is left.
void Remove_Fault_Handlers();
// The mapping of the latest fault.
Fault Last_Fault();

}  // namespace orvane
