// The machine context of a signal on Linux AArch64. Its faults need no decoding: a privileged
// instruction is an undefined one, and integer division never traps.
#include <signal.h>
#include <ucontext.h>

#include "frame/detail/signal_faults.hpp"

namespace orvane::detail {

std::uintptr_t Stack_Pointer_Of(const void* Context) {
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(Context)->uc_mcontext.sp);
}

Instruction_Finding Examine_Faulting_Instruction(const siginfo_t&, const void*) {
  return Instruction_Finding::None;
}

}  // namespace orvane::detail
