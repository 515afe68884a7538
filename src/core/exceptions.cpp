// Building occurrences in place and raising them.
#include "orvane/core/exceptions.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <typeinfo>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace orvane {

namespace {

// Each thread's occurrence, which the Set_ functions fill and Raise_Current throws; the throw
// copies it, so later Set_ calls on this thread leave an occurrence already in flight unchanged.
thread_local constinit Exception_Occurrence Current_Occurrence;

// Has no bound check of its own: each caller first makes sure Msg_Length is below
// Exception_Msg_Max_Length.
void Append(Exception_Occurrence& X, char C) { X.Msg[X.Msg_Length++] = C; }

void Append_Until_Full(Exception_Occurrence& X, std::string_view Text) {
  for (char C : Text) {
    if (X.Msg_Length == Exception_Msg_Max_Length) break;
    Append(X, C);
  }
}

[[noreturn]] void Raise_Current() { throw Current_Occurrence; }

struct Check_Row {
  Exception_Id Id;
  const char* Text;
};

// Row N is what Rcheck_NN raises, so the order is fixed: Rcheck_06 gives row 6, Constraint_Error
// with "invalid data", and Rcheck_06("discrete_set", 22) raises it with the message
// "discrete_set:22 invalid data".
constexpr Check_Row Check_Table[] = {
    {Constraint_Error, "access check failed"},
    {Constraint_Error, "access parameter is null"},
    {Constraint_Error, "discriminant check failed"},
    {Constraint_Error, "divide by zero"},
    {Constraint_Error, "explicit raise"},
    {Constraint_Error, "index check failed"},
    {Constraint_Error, "invalid data"},
    {Constraint_Error, "length check failed"},
    {Constraint_Error, "null Exception_Id"},
    {Constraint_Error, "null-exclusion check failed"},
    {Constraint_Error, "overflow check failed"},
    {Constraint_Error, "partition check failed"},
    {Constraint_Error, "range check failed"},
    {Constraint_Error, "tag check failed"},
    {Program_Error, "access before elaboration"},
    {Program_Error, "accessibility check failed"},
    {Program_Error, "all guards closed"},
    {Program_Error, "duplicated entry address"},
    {Program_Error, "explicit raise"},
    {Program_Error, "finalize/adjust raised exception"},
    {Program_Error, "implicit return with No_Return"},
    {Program_Error, "misaligned address value"},
    {Program_Error, "missing return"},
    {Program_Error, "overlaid controlled object"},
    {Program_Error, "potentially blocking operation"},
    {Program_Error, "stubbed subprogram called"},
    {Program_Error, "unchecked union restriction"},
    {Program_Error, "illegal use of remote access-to-class-wide type, see RM E.4(18)"},
    {Storage_Error, "empty storage pool"},
    {Storage_Error, "explicit raise"},
    {Storage_Error, "infinite recursion"},
    {Storage_Error, "object too large"},
    {Storage_Error, "restriction violation"},
};
// Keeps the table in step with the wrappers Rcheck_00 to Rcheck_32 generated at the end; a row
// added or removed stops the build.
static_assert(std::size(Check_Table) == 33);

[[noreturn]] void Rcheck(int Number, const char* File, int Line) {
  // Number is not range-checked here; it comes only from those wrappers, each passing a constant
  // from 0 to 32.
  const Check_Row& Row = Check_Table[Number];
  Raise_With_Location_And_Msg(Row.Id, File, Line, Row.Text);
}

// The full name of Foreign_Error: the name of the latest exception that Save_Current_Exception
// saved as one, NUL-terminated, cut to fit. Static: memory may have run out when it is written.
char Foreign_Name[512] = "";
// Name_Length counts the terminating NUL, so 1 stands for the empty name until Name_Foreign_Error
// writes one.
constinit Exception_Data Foreign_Error_Data{Foreign_Name, 1};

// Names Foreign_Error after the type whose mangled name is Mangled; false when it cannot.
bool Name_Foreign_Error([[maybe_unused]] const char* Mangled) {
#if __has_include(<cxxabi.h>)
  if (Mangled == nullptr) return false;
  int Status = -1;
  char* Demangled = abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status);
  // The buffer is freed on both failure tests; freeing a null pointer does nothing.
  if (Demangled == nullptr || Status != 0) {
    std::free(Demangled);
    return false;
  }
  // libc++ puts the standard library in an inline namespace, std::__1: its types are named as
  // written, std::runtime_error, whichever library the program uses.
  const std::string_view Full(Demangled);
  std::size_t Length = 0;
  std::size_t K = 0;
  // One byte is kept back for the NUL, so a long name is cut to 511 characters. Example:
  // "std::__1::runtime_error" reaches the branch below at K = 0, End stops at 8 after the digit 1,
  // "std" is written and copying resumes at the "::", giving "std::runtime_error".
  while (K < Full.size() && Length < sizeof Foreign_Name - 1) {
    if (Full.substr(K, 7) == "std::__") {
      std::size_t End = K + 7;
      while (End < Full.size() && Full[End] >= '0' && Full[End] <= '9') ++End;
      // At least one digit and a following "::" are needed, so a name such as
      // "std::__cxx11::basic_string" is copied unchanged.
      if (End > K + 7 && Full.substr(End, 2) == "::") {
        // "std", then on from the "::" after the inline namespace.
        for (const char C : std::string_view("std"))
          if (Length < sizeof Foreign_Name - 1) Foreign_Name[Length++] = C;
        K = End;
        continue;
      }
    }
    Foreign_Name[Length++] = Full[K++];
  }
  Foreign_Name[Length] = '\0';
  Foreign_Error_Data.Name_Length = static_cast<int>(Length + 1);
  std::free(Demangled);
  return true;
#else
  return false;
#endif
}

// Target := Id with Message, built as Set_Exception_Msg builds it.
void Save_As(Exception_Occurrence& Target, Exception_Id Id, std::string_view Message) {
  Target.Id = Id;
  Target.Num_Tracebacks = 0;
  Target.Msg_Length = static_cast<int>(std::min<std::size_t>(Message.size(), Exception_Msg_Max_Length));
  std::copy_n(Message.data(), Target.Msg_Length, Target.Msg);
}

}  // namespace

const Exception_Id Foreign_Error = &Foreign_Error_Data;

Exception_Occurrence& Get_Current_Excep() { return Current_Occurrence; }

void Initialize_Exceptions() {}

void Set_Exception_C_Msg(Exception_Id Id, std::string_view Msg1, int Line, const char* Msg2) {
  Exception_Occurrence& X = Current_Occurrence;
  X.Id = Id;
  X.Num_Tracebacks = 0;
  X.Msg_Length = 0;
  Append_Until_Full(X, Msg1);

  if (Line > 0) {
    char Digits[10];
    int D = 0;
    for (int Rest = Line; Rest > 0; Rest /= 10) Digits[D++] = static_cast<char>('0' + Rest % 10);
    // The line goes in whole or not at all, colon included.
    if (X.Msg_Length <= Exception_Msg_Max_Length - (D + 1)) {
      Append(X, ':');
      while (D > 0) Append(X, Digits[--D]);
    }
  }

  // Msg2 is added after a space only when at least two places remain, room for the space and one
  // character; the rest is cut to fit.
  if (Msg2 != nullptr && X.Msg_Length <= Exception_Msg_Max_Length - 2) {
    Append(X, ' ');
    Append_Until_Full(X, Msg2);
  }
}

void Set_Exception_Msg(Exception_Id Id, std::string_view Message) {
  Exception_Occurrence& X = Current_Occurrence;
  X.Id = Id;
  X.Num_Tracebacks = 0;
  X.Msg_Length = static_cast<int>(std::min<std::size_t>(Message.size(), Exception_Msg_Max_Length));
  // copy_n, not memcpy: an empty view may carry a null pointer, which memcpy must never be given.
  std::copy_n(Message.data(), X.Msg_Length, X.Msg);
}

void Raise_Exception(Exception_Id E, std::string_view Message) {
  Set_Exception_Msg(E, Message);
  Raise_Current();
}

void Raise_With_Location_And_Msg(Exception_Id E, const char* F, int L, const char* M) {
  Set_Exception_C_Msg(E, F, L, M);
  Raise_Current();
}

void Raise_Constraint_Error_Msg(const char* File, int Line, const char* Msg) {
  Raise_With_Location_And_Msg(Constraint_Error, File, Line, Msg);
}

void Raise_Program_Error_Msg(const char* File, int Line, const char* Msg) {
  Raise_With_Location_And_Msg(Program_Error, File, Line, Msg);
}

void Raise_Storage_Error_Msg(const char* File, int Line, const char* Msg) {
  Raise_With_Location_And_Msg(Storage_Error, File, Line, Msg);
}

void Raise_From_Signal_Handler(Exception_Id E, const char* M) {
  Set_Exception_Msg(E, M);
  Raise_Current();
}

void Reraise_Occurrence_Always(const Exception_Occurrence& X) {
  // X goes into the thread's occurrence before the throw, so the thrown object always comes from
  // Current_Occurrence.
  Save_Occurrence(Current_Occurrence, X);
  Raise_Current();
}

void Save_Occurrence(Exception_Occurrence& Target, const Exception_Occurrence& Source) {
  // Copying an occurrence onto itself is skipped, which is the case when Reraise_Occurrence_Always
  // is given the current occurrence.
  if (&Target == &Source) return;
  Target.Id = Source.Id;
  Target.Msg_Length = Source.Msg_Length;
  // Only the used message bytes and the used traceback entries are copied.
  std::memcpy(Target.Msg, Source.Msg, static_cast<std::size_t>(Source.Msg_Length));
  Target.Num_Tracebacks = Source.Num_Tracebacks;
  std::copy_n(Source.Tracebacks, Source.Num_Tracebacks, Target.Tracebacks);
}

void Raise_Out_Of_Memory(std::string_view Unit) {
  char Text[Exception_Msg_Max_Length];
  const std::string_view Tail = ": out of memory";
  // Unit is cut so that it and the 15-character tail fit in one maximal message; the text is built
  // on the stack, with no allocation, since memory has run out.
  const std::size_t Length = std::min(Unit.size(), sizeof Text - Tail.size());
  std::copy_n(Unit.data(), Length, Text);
  std::copy_n(Tail.data(), Tail.size(), Text + Length);
  Raise_Exception(Storage_Error, std::string_view(Text, Length + Tail.size()));
}

// Must run inside a handler, where the bare throw rethrows the exception being handled. The catch
// order matters: std::bad_alloc derives from std::exception and must be met first.
void Save_Current_Exception(Exception_Occurrence& Target) noexcept {
  try {
    throw;
  } catch (const Exception_Occurrence& X) {
    Save_Occurrence(Target, X);
  } catch (const std::bad_alloc& X) {
    // Out of memory in the C++ runtime becomes Storage_Error, its text taken from what().
    Save_As(Target, Storage_Error, X.what());
  } catch (const std::exception& X) {
    // typeid on the reference gives the dynamic type, so Foreign_Error is named after the derived
    // class actually thrown, with what() as the message.
    if (Name_Foreign_Error(typeid(X).name()))
      Save_As(Target, Foreign_Error, X.what());
    else
      Save_As(Target, Program_Error, "unknown exception");
  } catch (...) {
#if __has_include(<cxxabi.h>)
    // An exception of another language's runtime has no C++ type; the C++ runtime gives no
    // exception_ptr for it, and its header holds no type to ask for.
    if (std::current_exception() != nullptr) {
      const std::type_info* Type = abi::__cxa_current_exception_type();
      if (Type != nullptr && Name_Foreign_Error(Type->name())) {
        // No what() can be asked of a type that is not known, so the message is empty.
        Save_As(Target, Foreign_Error, "");
        return;
      }
    }
#endif
    Save_As(Target, Program_Error, "unknown exception");
  }
}

// 1##NN - 100 turns the two digits into a decimal number: "08" becomes 108 - 100 = 8, where a bare
// 08 would be an invalid octal literal.
#define ORVANE_RCHECK(NN) \
  void Rcheck_##NN(const char* File, int Line) { Rcheck(1##NN - 100, File, Line); }
ORVANE_RCHECK(00)
ORVANE_RCHECK(01) ORVANE_RCHECK(02) ORVANE_RCHECK(03) ORVANE_RCHECK(04) ORVANE_RCHECK(05) ORVANE_RCHECK(06)
    ORVANE_RCHECK(07) ORVANE_RCHECK(08) ORVANE_RCHECK(09) ORVANE_RCHECK(10) ORVANE_RCHECK(11) ORVANE_RCHECK(12)
        ORVANE_RCHECK(13) ORVANE_RCHECK(14) ORVANE_RCHECK(15) ORVANE_RCHECK(16) ORVANE_RCHECK(17) ORVANE_RCHECK(18)
            ORVANE_RCHECK(19) ORVANE_RCHECK(20) ORVANE_RCHECK(21) ORVANE_RCHECK(22) ORVANE_RCHECK(23)
                ORVANE_RCHECK(24) ORVANE_RCHECK(25) ORVANE_RCHECK(26) ORVANE_RCHECK(27) ORVANE_RCHECK(28)
                    ORVANE_RCHECK(29) ORVANE_RCHECK(30) ORVANE_RCHECK(31) ORVANE_RCHECK(32)
#undef ORVANE_RCHECK

}  // namespace orvane
