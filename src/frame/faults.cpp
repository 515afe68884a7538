// The fault table: which fault becomes which identity and message, on every platform.
#include "orvane/frame/faults.hpp"

#include "frame/detail/fault_codes.hpp"
#include "orvane/core/finalization.hpp"

namespace orvane {

namespace {

Fault Latest{Program_Error, "unhandled signal"};
Stack_Range Latest_Abandoned;

// Whether a fault was turned into an occurrence before, and after, the shutdown began. The
// unhandled path meets at most one fault in each: one more means the raise, the shutdown or the
// report faults every time it runs, and coming back to the frame would loop for ever.
bool Converted_Before_Shutdown = false;
bool Converted_After_Shutdown = false;

Fault Access_Violation(std::uintptr_t Address) {
  if (Address % 4 != 0 || !detail::Is_Readable(Address + 4096))
    return {Program_Error, "EXCEPTION_ACCESS_VIOLATION"};
  return {Storage_Error, "stack overflow (or erroneous memory access)"};
}

}  // namespace

namespace detail {

Fault Fault_For(Fault_Code Code, std::uintptr_t Address) {
  switch (Code) {
    case Fault_Code::Access_Violation: return Access_Violation(Address);
    case Fault_Code::Stack_Overflow: return {Storage_Error, "EXCEPTION_STACK_OVERFLOW"};
    case Fault_Code::Datatype_Misalignment: return {Constraint_Error, "EXCEPTION_DATATYPE_MISALIGNMENT"};
    case Fault_Code::Array_Bounds_Exceeded: return {Constraint_Error, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"};
    case Fault_Code::Flt_Denormal_Operand: return {Constraint_Error, "EXCEPTION_FLT_DENORMAL_OPERAND"};
    case Fault_Code::Flt_Divide_By_Zero: return {Constraint_Error, "EXCEPTION_FLT_DIVIDE_BY_ZERO"};
    case Fault_Code::Flt_Invalid_Operation: return {Constraint_Error, "EXCEPTION_FLT_INVALID_OPERATION"};
    case Fault_Code::Flt_Overflow: return {Constraint_Error, "EXCEPTION_FLT_OVERFLOW"};
    case Fault_Code::Flt_Underflow: return {Constraint_Error, "EXCEPTION_FLT_UNDERFLOW"};
    case Fault_Code::Int_Divide_By_Zero: return {Constraint_Error, "EXCEPTION_INT_DIVIDE_BY_ZERO"};
    case Fault_Code::Int_Overflow: return {Constraint_Error, "EXCEPTION_INT_OVERFLOW"};
    case Fault_Code::Flt_Stack_Check: return {Program_Error, "EXCEPTION_FLT_STACK_CHECK"};
    case Fault_Code::Priv_Instruction: return {Program_Error, "EXCEPTION_PRIV_INSTRUCTION"};
    case Fault_Code::Single_Step: return {Program_Error, "EXCEPTION_SINGLE_STEP"};
    case Fault_Code::Noncontinuable_Exception: return {Program_Error, "EXCEPTION_NONCONTINUABLE_EXCEPTION"};
    case Fault_Code::Invalid_Disposition: return {Program_Error, "EXCEPTION_INVALID_DISPOSITION"};
    // The inexact result, breakpoints and illegal instructions among them.
    default: return {Program_Error, "unhandled signal"};
  }
}

bool Convert_Fault(Fault_Code Code, std::uintptr_t Address, Stack_Range Abandoned) {
  bool& Converted = Runtime_Finalized ? Converted_After_Shutdown : Converted_Before_Shutdown;
  if (Converted) return false;
  Converted = true;
  Latest = Fault_For(Code, Address);
  Latest_Abandoned = Abandoned;
  return true;
}

Stack_Range Abandoned_Between(std::uintptr_t Stack_Pointer, std::uintptr_t Frame, std::uintptr_t Lowest) {
  constexpr std::uintptr_t Red_Zone = 128;
  std::uintptr_t Low = Stack_Pointer == 0 ? Lowest : Stack_Pointer;
  Low = Low > Red_Zone ? Low - Red_Zone : 0;
  return {Low, Low < Frame ? Frame : Low};
}

}  // namespace detail

Fault Last_Fault() { return Latest; }

Stack_Range Abandoned_Stack() { return Latest_Abandoned; }

}  // namespace orvane
