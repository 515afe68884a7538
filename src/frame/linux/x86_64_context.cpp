// The machine context of a signal on Linux x86-64: the stack pointer, and the faulting instruction
// read from memory and decoded for the faults whose signal does not say enough.
#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <optional>
#include <span>

#include "frame/detail/signal_faults.hpp"
#include "frame/x86_64/instructions.hpp"

namespace orvane::detail {

namespace {

const greg_t* Registers_Of(const void* Context) {
  return static_cast<const ucontext_t*>(Context)->uc_mcontext.gregs;
}

x86_64::Registers Machine_Registers(const greg_t* Saved) {
  static constexpr int Encoding_Order[16] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP,
                                             REG_RSI, REG_RDI, REG_R8,  REG_R9,  REG_R10, REG_R11,
                                             REG_R12, REG_R13, REG_R14, REG_R15};
  x86_64::Registers Machine;
  for (int I = 0; I < 16; ++I) Machine.General[I] = static_cast<std::uint64_t>(Saved[Encoding_Order[I]]);
  Machine.Instruction_Pointer = static_cast<std::uint64_t>(Saved[REG_RIP]);
  return Machine;
}

// The same trap serves a zero divisor and a quotient that does not fit.
Instruction_Finding Examine_Division(std::span<const std::uint8_t> Code, const x86_64::Registers& Machine) {
  const std::optional<x86_64::Divisor> Divisor = x86_64::Decode_Divisor(Code, Machine);
  if (!Divisor) return Instruction_Finding::None;
  std::uint64_t Value = Divisor->Value;
  if (Divisor->In_Memory) {
    Value = 0;  // little-endian: the bytes read are its low bytes
    if (Read_Memory(Divisor->Address, &Value, Divisor->Size) != Divisor->Size) return Instruction_Finding::None;
  }
  return Value != 0 ? Instruction_Finding::Nonzero_Divisor : Instruction_Finding::None;
}

}  // namespace

std::uintptr_t Stack_Pointer_Of(const void* Context) {
  return static_cast<std::uintptr_t>(Registers_Of(Context)[REG_RSP]);
}

Instruction_Finding Examine_Faulting_Instruction(const siginfo_t& Info, const void* Context) {
  // A general-protection fault arrives as a SIGSEGV from the kernel itself, with no address.
  const bool General_Protection = Info.si_signo == SIGSEGV && Info.si_code == SI_KERNEL;
  const bool Division = Info.si_signo == SIGFPE && Info.si_code == FPE_INTDIV;
  if (!General_Protection && !Division) return Instruction_Finding::None;

  const x86_64::Registers Machine = Machine_Registers(Registers_Of(Context));
  std::uint8_t Code[x86_64::Longest_Instruction];
  const std::span<const std::uint8_t> Bytes(Code, Read_Memory(Machine.Instruction_Pointer, Code, sizeof Code));
  if (Division) return Examine_Division(Bytes, Machine);
  return x86_64::Is_Privileged(Bytes) ? Instruction_Finding::Privileged : Instruction_Finding::None;
}

}  // namespace orvane::detail
