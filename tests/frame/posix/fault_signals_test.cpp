// Which row of the fault table a signal belongs to, with what its instruction showed and where the
// stack lies; and memory read without faulting.
#include "frame/detail/signal_faults.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

using orvane::detail::Code_For_Signal;
using orvane::detail::Fault_Code;
using orvane::detail::Instruction_Finding;
using orvane::detail::Read_Memory;
using orvane::detail::Signal_Fault;
using orvane::detail::Stack_Bounds;

constexpr Instruction_Finding None = Instruction_Finding::None;
constexpr Instruction_Finding Privileged = Instruction_Finding::Privileged;
constexpr Instruction_Finding Nonzero_Divisor = Instruction_Finding::Nonzero_Divisor;

TEST(Signal_Rows, EverySignalCodeAndFindingHasItsRow) {
  // A stack whose top is at 128 GiB and that may grow 8 MiB, with a 1 MiB gap below.
  constexpr std::uintptr_t MiB = 1 << 20;
  constexpr std::uintptr_t Top = std::uintptr_t{128} << 30;
  constexpr Stack_Bounds Stack{Top - 9 * MiB, Top};
  constexpr std::uintptr_t SP = Top - MiB;
  constexpr std::uintptr_t Low_SP = Stack.Lowest + 4096;
  struct Case {
    Signal_Fault Fault;
    Stack_Bounds Stack;
    Fault_Code Expected;
  };
  const Case Cases[] = {
      // Memory faults off the stack.
      {{SIGSEGV, SEGV_MAPERR, 3, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGSEGV, SEGV_MAPERR, 0, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGBUS, BUS_OBJERR, 8, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGBUS, BUS_ADRERR, 8, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGBUS, BUS_ADRALN, 3, SP, None}, Stack, Fault_Code::Datatype_Misalignment},
      // Stack overflow: on the stack, and at most 64 KiB below the stack pointer.
      {{SIGSEGV, SEGV_MAPERR, SP - 8, SP, None}, Stack, Fault_Code::Stack_Overflow},
      {{SIGSEGV, SEGV_ACCERR, SP - 64 * 1024, SP, None}, Stack, Fault_Code::Stack_Overflow},
      {{SIGSEGV, SEGV_ACCERR, SP - 64 * 1024 - 1, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGSEGV, SEGV_MAPERR, SP + 4096, SP, None}, Stack, Fault_Code::Stack_Overflow},
      {{SIGSEGV, SEGV_MAPERR, Top - 1, SP, None}, Stack, Fault_Code::Stack_Overflow},
      // Just above the top lies another mapping, however near (an emulator puts its own there).
      {{SIGSEGV, SEGV_ACCERR, Top, SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGSEGV, SEGV_ACCERR, Top + 4096, Top - 8, None}, Stack, Fault_Code::Access_Violation},
      {{SIGSEGV, SEGV_MAPERR, Top + 8, Top + 16, None}, Stack, Fault_Code::Access_Violation},
      // Down at the growth limit, and past it.
      {{SIGSEGV, SEGV_MAPERR, Stack.Lowest, Low_SP, None}, Stack, Fault_Code::Stack_Overflow},
      {{SIGSEGV, SEGV_MAPERR, Stack.Lowest - 1, Low_SP, None}, Stack, Fault_Code::Access_Violation},
      {{SIGSEGV, SEGV_MAPERR, Stack.Lowest - 16, Stack.Lowest - 8, None}, Stack, Fault_Code::Access_Violation},
      // No limit: no lower bound.
      {{SIGSEGV, SEGV_MAPERR, Top - 100 * MiB, Top - 100 * MiB + 8, None}, {0, Top}, Fault_Code::Stack_Overflow},
      // No stack pointer known; a bus error, which a stack's growth never raises.
      {{SIGSEGV, SEGV_MAPERR, SP - 8, 0, None}, Stack, Fault_Code::Access_Violation},
      {{SIGBUS, BUS_ADRERR, SP - 8, SP, None}, Stack, Fault_Code::Access_Violation},
      // A general-protection fault comes from the kernel with no address; its instruction decides.
      {{SIGSEGV, SI_KERNEL, 0, SP, Privileged}, Stack, Fault_Code::Priv_Instruction},
      {{SIGSEGV, SI_KERNEL, 0, SP, None}, Stack, Fault_Code::Access_Violation},
      // Arithmetic; the same trap for a zero divisor and an overflowing quotient.
      {{SIGFPE, FPE_INTDIV, 0, SP, None}, Stack, Fault_Code::Int_Divide_By_Zero},
      {{SIGFPE, FPE_INTDIV, 0, SP, Nonzero_Divisor}, Stack, Fault_Code::Int_Overflow},
      {{SIGFPE, FPE_INTOVF, 0, SP, None}, Stack, Fault_Code::Int_Overflow},
      {{SIGFPE, FPE_FLTDIV, 0, SP, None}, Stack, Fault_Code::Flt_Divide_By_Zero},
      {{SIGFPE, FPE_FLTOVF, 0, SP, None}, Stack, Fault_Code::Flt_Overflow},
      {{SIGFPE, FPE_FLTUND, 0, SP, None}, Stack, Fault_Code::Flt_Underflow},
      {{SIGFPE, FPE_FLTINV, 0, SP, None}, Stack, Fault_Code::Flt_Invalid_Operation},
      {{SIGFPE, FPE_FLTSUB, 0, SP, None}, Stack, Fault_Code::Array_Bounds_Exceeded},
      {{SIGFPE, FPE_FLTRES, 0, SP, None}, Stack, Fault_Code::Flt_Inexact_Result},
      {{SIGFPE, 0, 0, SP, None}, Stack, Fault_Code::Unknown},
      // Instructions.
      {{SIGILL, ILL_PRVOPC, 0, SP, None}, Stack, Fault_Code::Priv_Instruction},
      {{SIGILL, ILL_PRVREG, 0, SP, None}, Stack, Fault_Code::Priv_Instruction},
      {{SIGILL, ILL_ILLOPN, 0, SP, None}, Stack, Fault_Code::Illegal_Instruction},
      {{SIGILL, ILL_ILLOPC, 0, SP, None}, Stack, Fault_Code::Illegal_Instruction},
      // Breakpoints: brk and the like, and x86-64's int3, which the kernel sends itself.
      {{SIGTRAP, TRAP_BRKPT, 0, SP, None}, Stack, Fault_Code::Breakpoint},
      {{SIGTRAP, SI_KERNEL, 0, SP, None}, Stack, Fault_Code::Breakpoint},
      {{SIGTRAP, TRAP_TRACE, 0, SP, None}, Stack, Fault_Code::Single_Step},
      {{SIGUSR1, 1, 0, SP, None}, Stack, Fault_Code::Unknown},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "signal " << C.Fault.Signal << " code " << C.Fault.Code << std::hex
                                      << " address " << C.Fault.Address << " stack pointer "
                                      << C.Fault.Stack_Pointer);
    EXPECT_EQ(static_cast<std::uint32_t>(Code_For_Signal(C.Fault, C.Stack)),
              static_cast<std::uint32_t>(C.Expected));
  }
}

// Two readable pages, then one that is not.
class Memory_Reads : public ::testing::Test {
 protected:
  void SetUp() override {
    Page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* Mapped = mmap(nullptr, 3 * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Mapped, MAP_FAILED);
    Base = reinterpret_cast<std::uintptr_t>(Mapped);
    for (std::uintptr_t I = 0; I < 2 * Page; ++I) reinterpret_cast<char*>(Base)[I] = static_cast<char>(I % 251);
    ASSERT_EQ(mprotect(reinterpret_cast<void*>(Base + 2 * Page), Page, PROT_NONE), 0);
  }
  void TearDown() override { munmap(reinterpret_cast<void*>(Base), 3 * Page); }

  std::uintptr_t Page = 0;
  std::uintptr_t Base = 0;
};

TEST_F(Memory_Reads, StopAtTheFirstByteThatCannotBeRead) {
  struct Case {
    std::uintptr_t From;
    std::size_t Size;
    std::size_t Read;
  };
  const Case Cases[] = {
      {Base, 15, 15},
      {Base + Page - 5, 15, 15},  // across two readable pages
      {Base + 2 * Page - 5, 15, 5},
      {Base + 2 * Page - 1, 1, 1},
      {Base + 2 * Page, 1, 0},
      {Base + 2 * Page - 4096, 4096, 4096},
      {0, 8, 0},
      {UINTPTR_MAX - 3, 8, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << (C.From - Base) << " size " << C.Size);
    char Into[4096];
    std::memset(Into, '?', sizeof Into);
    ASSERT_EQ(Read_Memory(C.From, Into, C.Size), C.Read);
    if (C.Read != 0) {
      EXPECT_EQ(std::memcmp(Into, reinterpret_cast<const void*>(C.From), C.Read), 0);
    }
    if (C.Read < sizeof Into) {
      EXPECT_EQ(Into[C.Read], '?');
    }
  }
  EXPECT_TRUE(orvane::detail::Is_Readable(Base + 2 * Page - 1));
  EXPECT_FALSE(orvane::detail::Is_Readable(Base + 2 * Page));
}

}  // namespace
