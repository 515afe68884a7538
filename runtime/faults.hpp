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

// Installs the fault handlers on an alternate signal stack. A fault stores its mapping, to be read
// with Last_Fault, and jumps to Return_Point, restoring the signal mask saved there; the occurrence
// is raised from the frame, never from inside the handler.
void Install_Fault_Handlers(sigjmp_buf& Return_Point);
// Puts back the platform's default handling; called whenever main is left.
void Remove_Fault_Handlers();
// The mapping of the latest fault.
Fault Last_Fault();

}  // namespace orvane
