// The fault table, row by row, on real memory: most of its faults cannot be raised on demand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "runtime/detail/fault_classes.hpp"

namespace {

using orvane::Constraint_Error;
using orvane::Exception_Id;
using orvane::Program_Error;
using orvane::Storage_Error;
using orvane::detail::Classify_Fault;

// Three pages: two readable, then one that is not; and a stack that reads as nothing at all.
class Fault_Table : public ::testing::Test {
 protected:
  // Maps three read-write pages and turns the third into PROT_NONE, so only the first two can be
  // read. Then it reserves Stack_Size bytes with no access at all; those stack addresses are only
  // passed to the classifier and are never touched. A failed ASSERT here ends SetUp before the
  // test body runs.
  void SetUp() override {
    // The page size is read at run time rather than taken as 4096, so Readable_Above and
    // Unreadable_Above also hold on larger pages. For example, with 16384-byte pages
    // Readable_Above is Base + 12288.
    Page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* Mapped = mmap(nullptr, 3 * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Mapped, MAP_FAILED);
    Base = reinterpret_cast<std::uintptr_t>(Mapped);
    // The fault table expects different results for the two helper addresses below only because
    // this page cannot be read.
    ASSERT_EQ(mprotect(reinterpret_cast<void*>(Base + 2 * Page), Page, PROT_NONE), 0);
    void* Reserved = mmap(nullptr, Stack_Size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Reserved, MAP_FAILED);
    Stack = reinterpret_cast<std::uintptr_t>(Reserved);
  }
  // Unmaps both regions that SetUp mapped.
  void TearDown() override {
    munmap(reinterpret_cast<void*>(Base), 3 * Page);
    munmap(reinterpret_cast<void*>(Stack), Stack_Size);
  }

  // Aligned addresses whose memory 4096 bytes above can, and cannot, be read.
  std::uintptr_t Readable_Above() const { return Base + Page - 4096; }
  // With 4096-byte pages this is Base + 4096, the start of the second page, and 4096 bytes above
  // it is the PROT_NONE third page.
  std::uintptr_t Unreadable_Above() const { return Base + 2 * Page - 4096; }

  // 4 MiB, so that SP at 2 MiB and Top at 3 MiB both fall inside the reservation.
  static constexpr std::uintptr_t Stack_Size = 4 << 20;
  std::uintptr_t Page = 0;
  std::uintptr_t Base = 0;
  std::uintptr_t Stack = 0;
};

// One row of the table: the signal, its si_code, the faulting address, the stack pointer at the
// fault, and the expected identity and message.
struct Case {
  int Signal;
  int Code;
  std::uintptr_t Address;
  std::uintptr_t Stack_Pointer;
  Exception_Id Id;
  std::string Message;
};

TEST_F(Fault_Table, MapsEverySignalAndCode) {
  const std::string Access = "EXCEPTION_ACCESS_VIOLATION";
  const std::string Erroneous = "stack overflow (or erroneous memory access)";
  const std::string Unhandled = "unhandled signal";
  // SP is Stack + 2 MiB and Top is Stack + 3 MiB. So SP - 60 KiB and SP + 4096 count as stack
  // overflow, while SP - 1 MiB and Top + 4 fall outside the range the table treats as stack.
  const std::uintptr_t SP = Stack + (2u << 20);
  const std::uintptr_t Top = SP + (1u << 20);

  const Case Cases[] = {
      // Memory faults: the access-violation rule.
      {SIGSEGV, SEGV_MAPERR, 3, SP, Program_Error, Access},
      {SIGSEGV, SEGV_MAPERR, Readable_Above() + 2, SP, Program_Error, Access},
      {SIGSEGV, SEGV_MAPERR, 0, SP, Program_Error, Access},
      {SIGSEGV, SEGV_ACCERR, Unreadable_Above(), SP, Program_Error, Access},
      {SIGSEGV, SEGV_ACCERR, Readable_Above(), SP, Storage_Error, Erroneous},
      {SIGSEGV, SEGV_MAPERR, Readable_Above(), 0, Storage_Error, Erroneous},
      {SIGBUS, BUS_ADRERR, Readable_Above(), SP, Storage_Error, Erroneous},
      {SIGBUS, BUS_OBJERR, Readable_Above() + 1, SP, Program_Error, Access},
      // Stack overflow: at or below the stack pointer, or in the frame above it, up to the top.
      {SIGSEGV, SEGV_MAPERR, SP - 8, SP, Storage_Error, "EXCEPTION_STACK_OVERFLOW"},
      {SIGSEGV, SEGV_ACCERR, SP - 60 * 1024, SP, Storage_Error, "EXCEPTION_STACK_OVERFLOW"},
      {SIGSEGV, SEGV_MAPERR, SP + 4096, SP, Storage_Error, "EXCEPTION_STACK_OVERFLOW"},
      {SIGSEGV, SEGV_MAPERR, SP - (1u << 20), SP, Program_Error, Access},
      {SIGSEGV, SEGV_MAPERR, Top + 4, SP, Program_Error, Access},
      {SIGSEGV, SEGV_MAPERR, Top + 8, Top + 16, Program_Error, Access},
      {SIGBUS, BUS_ADRERR, SP - 8, SP, Program_Error, Access},
      // Alignment.
      {SIGBUS, BUS_ADRALN, 3, SP, Constraint_Error, "EXCEPTION_DATATYPE_MISALIGNMENT"},
      // Arithmetic.
      {SIGFPE, FPE_INTDIV, 0, SP, Constraint_Error, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_INTOVF, 0, SP, Constraint_Error, "EXCEPTION_INT_OVERFLOW"},
      {SIGFPE, FPE_FLTDIV, 0, SP, Constraint_Error, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_FLTOVF, 0, SP, Constraint_Error, "EXCEPTION_FLT_OVERFLOW"},
      {SIGFPE, FPE_FLTUND, 0, SP, Constraint_Error, "EXCEPTION_FLT_UNDERFLOW"},
      {SIGFPE, FPE_FLTINV, 0, SP, Constraint_Error, "EXCEPTION_FLT_INVALID_OPERATION"},
      {SIGFPE, FPE_FLTSUB, 0, SP, Constraint_Error, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
      {SIGFPE, FPE_FLTRES, 0, SP, Program_Error, Unhandled},
      {SIGFPE, 0, 0, SP, Program_Error, Unhandled},
      // Instructions.
      {SIGILL, ILL_PRVOPC, 0, SP, Program_Error, "EXCEPTION_PRIV_INSTRUCTION"},
      {SIGILL, ILL_PRVREG, 0, SP, Program_Error, "EXCEPTION_PRIV_INSTRUCTION"},
      {SIGILL, ILL_ILLOPN, 0, SP, Program_Error, Unhandled},
      {SIGILL, ILL_ILLOPC, 0, SP, Program_Error, Unhandled},
      {SIGTRAP, TRAP_BRKPT, 0, SP, Program_Error, Unhandled},
  };
  // The trace prints the address in hex, so a failing row can be picked out among rows that share
  // a signal and code.
  for (const Case& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "signal " << C.Signal << " code " << C.Code << " address " << std::hex
                                      << C.Address);
    const orvane::Fault F = Classify_Fault({C.Signal, C.Code, C.Address, C.Stack_Pointer, Top});
    // Names are compared rather than ids, so a mismatch prints readable exception names.
    EXPECT_EQ(orvane::Exception_Name(F.Id), orvane::Exception_Name(C.Id));
    // Wrapping the message in std::string makes the comparison one of text.
    EXPECT_EQ(std::string(F.Message), C.Message);
  }
}

}  // namespace
