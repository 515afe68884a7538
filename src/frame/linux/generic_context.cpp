// The machine context of a signal on a Linux processor this system does not know: nothing is read
// from it, so no fault counts as a stack overflow and none is decoded.
#include "frame/detail/signal_faults.hpp"

namespace orvane::detail {

std::uintptr_t Stack_Pointer_Of(const void*) { return 0; }

Instruction_Finding Examine_Faulting_Instruction(const siginfo_t&, const void*) {
  return Instruction_Finding::None;
}

}  // namespace orvane::detail
