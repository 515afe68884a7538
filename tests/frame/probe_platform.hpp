// What the frame probe needs from the platform to make its faults and failures: one
// implementation per platform (probe_platform_posix.cpp, probe_platform_windows.cpp).
#pragma once

namespace orvane::testing {

// Two pages that can be read and not written, the first of them returned; the second makes the
// memory 4096 bytes above the first page's start readable.
void* Read_Only_Pages();

// Keeps the stack to a size that overflows soon: an unlimited stack would take all memory first.
void Limit_Stack();

// For runs that end by an unhandled fault: no core file, and an end within 10 seconds should they
// loop.
void Bound_Run();

// From here on every write to standard output fails: POSIX puts /dev/full under it, Windows a
// handle opened without write access.
void Make_Standard_Output_Fail();

// From here on every character written to the standard error stream faults.
void Make_Standard_Error_Fault();

// Windows: raises an exception of a program's own code, 0xE0000001, with RaiseException. POSIX
// has no such thing.
[[noreturn]] void Raise_Software_Exception();

// Another process sends this one SIGTRAP, and this one waits to be ended by it. POSIX only.
[[noreturn]] void Trap_Sent_By_Another_Process();

// From here on the system refuses to set an alternate signal stack, with EPERM (a seccomp filter). Linux only; where the
// filter cannot be set or does not reach the system (under an emulator), the process ends with
// status 121.
void Refuse_Sigaltstack();
// The same for sigaction on SIGBUS.
void Refuse_Sigaction_On_Sigbus();

}  // namespace orvane::testing
