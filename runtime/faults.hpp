// Hardware faults while main runs, turned into error occurrences.
#pragma once

#include "runtime/exceptions.hpp"

namespace orvane {

// The identity and message a fault maps onto.
struct Fault {
  Exception_Id Id;
  const char* Message;
};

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

}  // namespace orvane
