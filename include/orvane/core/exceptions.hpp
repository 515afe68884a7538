// Error identities, occurrences, and the operations that raise them.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// One record per kind of error, existing before the program runs; an identity is its address,
// so two occurrences are of the same error exactly when their identities are equal.
struct Exception_Data {
  const char* Full_Name;  // upper case, dotted, NUL-terminated
  int Name_Length;        // counts the terminating NUL
};
using Exception_Id = const Exception_Data*;

namespace detail {
template <std::size_t N>
constexpr Exception_Data Make_Exception_Data(const char (&Name)[N]) {
  return {Name, static_cast<int>(N)};
}
inline constexpr Exception_Data Constraint_Error_Data = Make_Exception_Data("CONSTRAINT_ERROR");
inline constexpr Exception_Data Numeric_Error_Data = Make_Exception_Data("NUMERIC_ERROR");
inline constexpr Exception_Data Program_Error_Data = Make_Exception_Data("PROGRAM_ERROR");
inline constexpr Exception_Data Storage_Error_Data = Make_Exception_Data("STORAGE_ERROR");
inline constexpr Exception_Data Tasking_Error_Data = Make_Exception_Data("TASKING_ERROR");
inline constexpr Exception_Data Status_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.STATUS_ERROR");
inline constexpr Exception_Data Mode_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.MODE_ERROR");
inline constexpr Exception_Data Name_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.NAME_ERROR");
inline constexpr Exception_Data Use_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.USE_ERROR");
inline constexpr Exception_Data Device_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.DEVICE_ERROR");
inline constexpr Exception_Data End_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.END_ERROR");
inline constexpr Exception_Data Data_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.DATA_ERROR");
inline constexpr Exception_Data Layout_Error_Data = Make_Exception_Data("ZUN.IO_EXCEPTIONS.LAYOUT_ERROR");
inline constexpr Exception_Data Length_Error_Data = Make_Exception_Data("ZUN.STRINGS.LENGTH_ERROR");
inline constexpr Exception_Data Pattern_Error_Data = Make_Exception_Data("ZUN.STRINGS.PATTERN_ERROR");
inline constexpr Exception_Data Index_Error_Data = Make_Exception_Data("ZUN.STRINGS.INDEX_ERROR");
inline constexpr Exception_Data Translation_Error_Data = Make_Exception_Data("ZUN.STRINGS.TRANSLATION_ERROR");
inline constexpr Exception_Data Tag_Error_Data = Make_Exception_Data("ZUN.TAGS.TAG_ERROR");
}  // namespace detail

inline constexpr Exception_Id Constraint_Error = &detail::Constraint_Error_Data;
inline constexpr Exception_Id Numeric_Error = &detail::Numeric_Error_Data;
inline constexpr Exception_Id Program_Error = &detail::Program_Error_Data;
inline constexpr Exception_Id Storage_Error = &detail::Storage_Error_Data;
inline constexpr Exception_Id Tasking_Error = &detail::Tasking_Error_Data;
inline constexpr Exception_Id Status_Error = &detail::Status_Error_Data;
inline constexpr Exception_Id Mode_Error = &detail::Mode_Error_Data;
inline constexpr Exception_Id Name_Error = &detail::Name_Error_Data;
inline constexpr Exception_Id Use_Error = &detail::Use_Error_Data;
inline constexpr Exception_Id Device_Error = &detail::Device_Error_Data;
inline constexpr Exception_Id End_Error = &detail::End_Error_Data;
inline constexpr Exception_Id Data_Error = &detail::Data_Error_Data;
inline constexpr Exception_Id Layout_Error = &detail::Layout_Error_Data;
inline constexpr Exception_Id Length_Error = &detail::Length_Error_Data;
inline constexpr Exception_Id Pattern_Error = &detail::Pattern_Error_Data;
inline constexpr Exception_Id Index_Error = &detail::Index_Error_Data;
inline constexpr Exception_Id Translation_Error = &detail::Translation_Error_Data;
inline constexpr Exception_Id Tag_Error = &detail::Tag_Error_Data;

inline constexpr int Exception_Msg_Max_Length = 200;
inline constexpr int Max_Tracebacks = 50;

// What is thrown: an identity and its message. Catch it as `const Exception_Occurrence&`.
struct Exception_Occurrence {
  Exception_Id Id = nullptr;
  int Msg_Length = 0;  // 0 .. 200; the message is Msg[0 .. Msg_Length)
  char Msg[Exception_Msg_Max_Length]{};
  int Num_Tracebacks = 0;  // tracebacks are never recorded, so always 0
  void* Tracebacks[Max_Tracebacks]{};
};

// The calling thread's current occurrence: raising builds the new occurrence here, in place.
Exception_Occurrence& Get_Current_Excep();

// Make the identities available; they are constants, so this has nothing left to do at run time.
void Initialize_Exceptions();

// Message builders, writing into the current occurrence.
// Source name, then ":Line" when Line > 0 and it fits whole, then " " and Msg2 when Msg2 is not null.
void Set_Exception_C_Msg(Exception_Id Id, std::string_view Msg1, int Line, const char* Msg2);
// The first 200 characters of Message.
void Set_Exception_Msg(Exception_Id Id, std::string_view Message);

// Raising; none of these returns.
[[noreturn]] void Raise_Exception(Exception_Id E, std::string_view Message);
[[noreturn]] void Raise_With_Location_And_Msg(Exception_Id E, const char* F, int L, const char* M);
[[noreturn]] void Raise_Constraint_Error_Msg(const char* File, int Line, const char* Msg);
[[noreturn]] void Raise_Program_Error_Msg(const char* File, int Line, const char* Msg);
[[noreturn]] void Raise_Storage_Error_Msg(const char* File, int Line, const char* Msg);
// The whole message is M: no location, no blank.
[[noreturn]] void Raise_From_Signal_Handler(Exception_Id E, const char* M);
[[noreturn]] void Reraise_Occurrence_Always(const Exception_Occurrence& X);

// Failed run-time checks, one entry point per row of the check table: identity and check text fixed
// by the number, located at File:Line.
[[noreturn]] void Rcheck_00(const char* File, int Line);  // access check failed
[[noreturn]] void Rcheck_01(const char* File, int Line);  // access parameter is null
[[noreturn]] void Rcheck_02(const char* File, int Line);  // discriminant check failed
[[noreturn]] void Rcheck_03(const char* File, int Line);  // divide by zero
[[noreturn]] void Rcheck_04(const char* File, int Line);  // explicit raise
[[noreturn]] void Rcheck_05(const char* File, int Line);  // index check failed
[[noreturn]] void Rcheck_06(const char* File, int Line);  // invalid data
[[noreturn]] void Rcheck_07(const char* File, int Line);  // length check failed
[[noreturn]] void Rcheck_08(const char* File, int Line);  // null Exception_Id
[[noreturn]] void Rcheck_09(const char* File, int Line);  // null-exclusion check failed
[[noreturn]] void Rcheck_10(const char* File, int Line);  // overflow check failed
[[noreturn]] void Rcheck_11(const char* File, int Line);  // partition check failed
[[noreturn]] void Rcheck_12(const char* File, int Line);  // range check failed
[[noreturn]] void Rcheck_13(const char* File, int Line);  // tag check failed
[[noreturn]] void Rcheck_14(const char* File, int Line);  // access before elaboration
[[noreturn]] void Rcheck_15(const char* File, int Line);  // accessibility check failed
[[noreturn]] void Rcheck_16(const char* File, int Line);  // all guards closed
[[noreturn]] void Rcheck_17(const char* File, int Line);  // duplicated entry address
[[noreturn]] void Rcheck_18(const char* File, int Line);  // explicit raise
[[noreturn]] void Rcheck_19(const char* File, int Line);  // finalize/adjust raised exception
[[noreturn]] void Rcheck_20(const char* File, int Line);  // implicit return with No_Return
[[noreturn]] void Rcheck_21(const char* File, int Line);  // misaligned address value
[[noreturn]] void Rcheck_22(const char* File, int Line);  // missing return
[[noreturn]] void Rcheck_23(const char* File, int Line);  // overlaid controlled object
[[noreturn]] void Rcheck_24(const char* File, int Line);  // potentially blocking operation
[[noreturn]] void Rcheck_25(const char* File, int Line);  // stubbed subprogram called
[[noreturn]] void Rcheck_26(const char* File, int Line);  // unchecked union restriction
[[noreturn]] void Rcheck_27(const char* File, int Line);  // illegal use of remote access-to-class-wide type
[[noreturn]] void Rcheck_28(const char* File, int Line);  // empty storage pool
[[noreturn]] void Rcheck_29(const char* File, int Line);  // explicit raise
[[noreturn]] void Rcheck_30(const char* File, int Line);  // infinite recursion
[[noreturn]] void Rcheck_31(const char* File, int Line);  // object too large
[[noreturn]] void Rcheck_32(const char* File, int Line);  // restriction violation

// Queries.
inline Exception_Id Exception_Identity(const Exception_Occurrence& X) { return X.Id; }
inline std::string_view Exception_Name(Exception_Id E) {
  return {E->Full_Name, static_cast<std::size_t>(E->Name_Length - 1)};
}
inline std::string_view Exception_Name(const Exception_Occurrence& X) { return Exception_Name(X.Id); }
inline std::string_view Exception_Message(const Exception_Occurrence& X) {
  return {X.Msg, static_cast<std::size_t>(X.Msg_Length)};
}
// Copies identity, message and traceback record.
void Save_Occurrence(Exception_Occurrence& Target, const Exception_Occurrence& Source);

// Storage_Error "UNIT: out of memory": what the library raises, in place of std::bad_alloc, when
// memory runs out inside one of its operations.
[[noreturn]] void Raise_Out_Of_Memory(std::string_view Unit);

// For a handler of any exception (catch (...)): Target receives the occurrence that stands for the
// exception being handled. An occurrence is copied as it is; std::bad_alloc and its kin become
// Storage_Error with their what(); any other std::exception an error whose full name is its
// dynamic type's, demangled (std::runtime_error), with its what() as the message; any other type an
// error named after its type with no message (int). An exception whose type the platform cannot
// name is Program_Error "unknown exception". The names of the last two kinds share one identity,
// Foreign_Error, whose full name is that of the latest exception saved.
void Save_Current_Exception(Exception_Occurrence& Target) noexcept;
extern const Exception_Id Foreign_Error;

}  // namespace orvane
