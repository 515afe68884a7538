// The fault table, code by code, with the access-violation rule on real memory: most of its faults
// cannot be raised on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frame/detail/fault_codes.hpp"
#include "support/memory.hpp"

namespace {

using orvane::Constraint_Error;
using orvane::Exception_Id;
using orvane::Program_Error;
using orvane::Storage_Error;
using orvane::detail::Fault_Code;
using orvane::detail::Fault_For;

// Three pages: two readable, then one that is not.
class Fault_Table : public ::testing::Test {
 protected:
  // Aligned addresses whose memory 4096 bytes above can, and cannot, be read.
  std::uintptr_t Readable_Above() const { return Pages.Base() + Pages.Page_Size() - 4096; }
  // With a 4096-byte page, Readable_Above() is Base, whose address 4096 above (Base + 4096) lies
  // in the second, readable page; Unreadable_Above() is Base + 4096, whose address 4096 above
  // (Base + 8192) lies in the third page, which cannot be read.
  std::uintptr_t Unreadable_Above() const { return Pages.Base() + 2 * Pages.Page_Size() - 4096; }

  // Both address helpers take Base and Page_Size from this member, so their results hold only for
  // the three-page layout the fixture describes.
  orvane::testing::Test_Pages Pages{3, 1};
};

// One row: the code and faulting address given to Fault_For, and the exception and message it must
// return.
struct Case {
  Fault_Code Code;
  std::uintptr_t Address;
  Exception_Id Id;
  std::string Message;
};

// Each row goes through Fault_For on its own, so one wrong row fails alone and the others are
// still checked.
TEST_F(Fault_Table, MapsEveryCode) {
  const std::string Access = "EXCEPTION_ACCESS_VIOLATION";
  const std::string Erroneous = "stack overflow (or erroneous memory access)";
  const std::string Unhandled = "unhandled signal";
  // Only Access_Violation rows vary the address: misaligned values (+1, +2, 3), 0, and UINTPTR_MAX
  // - 3, where adding 4096 wraps past the top of the address space, must all give Program_Error;
  // only an aligned address with readable memory 4096 above gives Storage_Error.
  const Case Cases[] = {
      // The access-violation rule: aligned, and readable 4096 bytes above.
      {Fault_Code::Access_Violation, Readable_Above(), Storage_Error, Erroneous},
      {Fault_Code::Access_Violation, Readable_Above() + 2, Program_Error, Access},
      {Fault_Code::Access_Violation, Readable_Above() + 1, Program_Error, Access},
      {Fault_Code::Access_Violation, Unreadable_Above(), Program_Error, Access},
      {Fault_Code::Access_Violation, 3, Program_Error, Access},
      {Fault_Code::Access_Violation, 0, Program_Error, Access},
      {Fault_Code::Access_Violation, UINTPTR_MAX - 3, Program_Error, Access},
      // The address matters to no other row.
      {Fault_Code::Stack_Overflow, 3, Storage_Error, "EXCEPTION_STACK_OVERFLOW"},
      {Fault_Code::Datatype_Misalignment, 3, Constraint_Error, "EXCEPTION_DATATYPE_MISALIGNMENT"},
      {Fault_Code::Array_Bounds_Exceeded, 0, Constraint_Error, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
      {Fault_Code::Flt_Denormal_Operand, 0, Constraint_Error, "EXCEPTION_FLT_DENORMAL_OPERAND"},
      {Fault_Code::Flt_Divide_By_Zero, 0, Constraint_Error, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
      {Fault_Code::Flt_Invalid_Operation, 0, Constraint_Error, "EXCEPTION_FLT_INVALID_OPERATION"},
      {Fault_Code::Flt_Overflow, 0, Constraint_Error, "EXCEPTION_FLT_OVERFLOW"},
      {Fault_Code::Flt_Underflow, 0, Constraint_Error, "EXCEPTION_FLT_UNDERFLOW"},
      {Fault_Code::Int_Divide_By_Zero, 0, Constraint_Error, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {Fault_Code::Int_Overflow, 0, Constraint_Error, "EXCEPTION_INT_OVERFLOW"},
      {Fault_Code::Flt_Stack_Check, 0, Program_Error, "EXCEPTION_FLT_STACK_CHECK"},
      {Fault_Code::Priv_Instruction, 0, Program_Error, "EXCEPTION_PRIV_INSTRUCTION"},
      {Fault_Code::Single_Step, 0, Program_Error, "EXCEPTION_SINGLE_STEP"},
      {Fault_Code::Noncontinuable_Exception, 0, Program_Error, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
      {Fault_Code::Invalid_Disposition, 0, Program_Error, "EXCEPTION_INVALID_DISPOSITION"},
      // Everything else.
      {Fault_Code::Flt_Inexact_Result, 0, Program_Error, Unhandled},
      {Fault_Code::Breakpoint, 0, Program_Error, Unhandled},
      {Fault_Code::Illegal_Instruction, 0, Program_Error, Unhandled},
      {Fault_Code::Unknown, 0, Program_Error, Unhandled},
      {static_cast<Fault_Code>(0xC0000017), 0, Program_Error, Unhandled},  // a code of no fault
  };
  for (const Case& C : Cases) {
    // std::hex stays in effect for the address as well, so both are printed in hexadecimal and the
    // failing row can be matched to the table.
    SCOPED_TRACE(::testing::Message() << "code " << std::hex << static_cast<std::uint32_t>(C.Code) << " address "
                                      << C.Address);
    // Only the Id and Message fields of the returned Fault are checked.
    const orvane::Fault F = Fault_For(C.Code, C.Address);
    EXPECT_EQ(orvane::Exception_Name(F.Id), orvane::Exception_Name(C.Id));
    EXPECT_EQ(std::string(F.Message), C.Message);
  }
}

}  // namespace
