// The frame probe's platform parts on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "frame/probe_platform.hpp"

namespace orvane::testing {

void* Read_Only_Pages() {
  void* Pages = VirtualAlloc(nullptr, 2 * 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
  if (Pages == nullptr) std::_Exit(120);
  return Pages;
}

// The main thread's stack is the size the program was linked with, 2 MiB.
void Limit_Stack() {}

// A timer thread ends a run that loops; there is no core file to stop.
void Bound_Run() {
  CreateThread(
      nullptr, 0,
      [](void*) -> DWORD {
        Sleep(10000);
        TerminateProcess(GetCurrentProcess(), 124);
        return 0;
      },
      nullptr, 0, nullptr);
}

void Make_Standard_Output_Fail() {
  const int Read_Only = _open("NUL", _O_RDONLY);
  if (Read_Only < 0 || _dup2(Read_Only, 1) != 0) std::_Exit(120);
}

// stderr is no variable here: its buffer pointer is made bad instead, with room left, so the
// runtime stores each character there.
void Make_Standard_Error_Fault() {
  stderr->_ptr = reinterpret_cast<char*>(8);
  stderr->_cnt = INT_MAX;
}

void Raise_Software_Exception() {
  RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  std::_Exit(120);
}

void Trap_Sent_By_Another_Process() {
  std::fputs("no signals on Windows\n", stderr);
  std::_Exit(120);
}

// Windows has no filter on system calls.
void Refuse_Sigaltstack() { std::_Exit(121); }
void Refuse_Sigaction_On_Sigbus() { std::_Exit(121); }

}  // namespace orvane::testing
