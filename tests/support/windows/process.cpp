// Starting programs on Windows: CreateProcess with the three standard handles given, pipes read by
// threads of their own so that neither can fill up while the other is read.
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/process.hpp"

namespace orvane::testing {

namespace {

void Check(bool Ok, const char* What) {
  if (!Ok) throw std::runtime_error(std::string(What) + ": error " + std::to_string(GetLastError()));
}

// A handle the child inherits; the test's own ends are made so that no child inherits them.
struct Handle {
  HANDLE H = nullptr;
  Handle() = default;
  explicit Handle(HANDLE Value) : H(Value) {}
  Handle(Handle&& Other) noexcept : H(Other.H) { Other.H = nullptr; }
  Handle& operator=(Handle&& Other) noexcept {
    Close();
    H = Other.H;
    Other.H = nullptr;
    return *this;
  }
  ~Handle() { Close(); }
  void Close() {
    if (H != nullptr && H != INVALID_HANDLE_VALUE) CloseHandle(H);
    H = nullptr;
  }
};

SECURITY_ATTRIBUTES Inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A pipe whose Child_End the child inherits; Parent_End stays with the test.
void Make_Pipe(Handle& Child_End, Handle& Parent_End, bool Child_Reads) {
  HANDLE Read, Write;
  Check(CreatePipe(&Read, &Write, &Inheritable, 0) != 0, "CreatePipe");
  Child_End = Handle(Child_Reads ? Read : Write);
  Parent_End = Handle(Child_Reads ? Write : Read);
  SetHandleInformation(Parent_End.H, HANDLE_FLAG_INHERIT, 0);
}

// The child's handle for one standard stream, as Setup says; Parent_End receives the test's end of
// a pipe. A closed stream is a null handle: the child starts without it.
Handle Connect(const Stream_Setup& Setup, Handle& Parent_End, bool For_Output) {
  Handle Child_End;
  switch (Setup.What) {
    case Stream_Setup::Pipe: Make_Pipe(Child_End, Parent_End, !For_Output); break;
    case Stream_Setup::Closed: break;
    case Stream_Setup::Path:
      Child_End = Handle(CreateFileA(Setup.Target.c_str(), For_Output ? GENERIC_WRITE : GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &Inheritable,
                                     For_Output ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      Check(Child_End.H != INVALID_HANDLE_VALUE, "CreateFile");
      break;
    case Stream_Setup::Read_Only:
      Child_End = Handle(CreateFileA(Setup.Target.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &Inheritable,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      Check(Child_End.H != INVALID_HANDLE_VALUE, "CreateFile");
      break;
    case Stream_Setup::Broken_Pipe: {
      Handle Other;
      Make_Pipe(Child_End, Other, !For_Output);
      break;  // the other end closes here
    }
    case Stream_Setup::Descriptor: {
      HANDLE Copy;
      Check(DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(_get_osfhandle(Setup.Fd)),
                            GetCurrentProcess(), &Copy, 0, TRUE, DUPLICATE_SAME_ACCESS) != 0,
            "DuplicateHandle");
      Child_End = Handle(Copy);
      break;
    }
  }
  return Child_End;
}

// One argument as the child's start-up code splits the command line: in double quotes when it
// holds a blank or a quote or is empty, each quote escaped, and the backslashes before a quote or
// before the closing quote doubled.
std::string Quoted(const std::string& Argument) {
  if (!Argument.empty() && Argument.find_first_of(" \t\n\v\"") == std::string::npos) return Argument;
  std::string Text = "\"";
  std::size_t Backslashes = 0;
  for (char C : Argument) {
    if (C == '\\') {
      ++Backslashes;
      continue;
    }
    if (C == '"') Backslashes = 2 * Backslashes + 1;
    Text.append(Backslashes, '\\');
    Backslashes = 0;
    Text += C;
  }
  Text.append(2 * Backslashes, '\\');
  return Text + "\"";
}

}  // namespace

// The child's pipes, read by one thread each, and its input written by another.
struct Running_Program::State {
  Handle Process;
  Handle Out_Pipe, Err_Pipe, In_Pipe;
  std::mutex Lock;
  std::condition_variable Changed;
  Run_Result Result;
  int Open_Pipes = 0;  // guarded by Lock
  std::vector<std::thread> Threads;

  void Read_Into(HANDLE Pipe, std::string& Sink) {
    char Buffer[4096];
    DWORD Got;
    while (ReadFile(Pipe, Buffer, sizeof Buffer, &Got, nullptr) != 0 && Got > 0) {
      std::lock_guard<std::mutex> Guard(Lock);
      Sink.append(Buffer, Got);
      Changed.notify_all();
    }
    std::lock_guard<std::mutex> Guard(Lock);
    --Open_Pipes;
    Changed.notify_all();
  }

  // Waits until Enough says so (under the lock), both pipes have ended, or Timeout_Ms passes (-1:
  // no limit). Returns whether Enough said so.
  template <typename Predicate>
  bool Wait(int Timeout_Ms, Predicate Enough) {
    std::unique_lock<std::mutex> Guard(Lock);
    auto Done = [&] { return Enough() || Open_Pipes == 0; };
    if (Timeout_Ms < 0)
      Changed.wait(Guard, Done);
    else
      Changed.wait_for(Guard, std::chrono::milliseconds(Timeout_Ms), Done);
    return Enough();
  }

  void Join() {
    for (std::thread& T : Threads)
      if (T.joinable()) T.join();
  }
};

Running_Program::Running_Program(const std::string& Program, const Run_Options& Options)
    : Child(std::make_unique<State>()) {
  if (!Options.Ignored_Signals.empty() || Options.File_Size_Limit >= 0)
    throw std::logic_error("signals and file-size limits are POSIX only");
  Handle In = Connect(Options.Stdin, Child->In_Pipe, false);
  Handle Out = Connect(Options.Stdout, Child->Out_Pipe, true);
  Handle Err;
  if (Options.Merge_Stderr_Into_Stdout) {
    HANDLE Copy = nullptr;
    if (Out.H != nullptr)
      DuplicateHandle(GetCurrentProcess(), Out.H, GetCurrentProcess(), &Copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    Err = Handle(Copy);
  } else {
    Err = Connect(Options.Stderr, Child->Err_Pipe, true);
  }

  std::string Command_Line = Quoted(Program);
  for (const std::string& Argument : Options.Arguments) Command_Line += " " + Quoted(Argument);
  STARTUPINFOA Startup{};
  Startup.cb = sizeof Startup;
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdInput = In.H;
  Startup.hStdOutput = Out.H;
  Startup.hStdError = Err.H;
  PROCESS_INFORMATION Info{};
  Check(CreateProcessA(Program.c_str(), Command_Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Startup,
                       &Info) != 0,
        "CreateProcess");
  CloseHandle(Info.hThread);
  Child->Process = Handle(Info.hProcess);
  // Only the child holds its ends now, so the pipes end when it does.
  In.Close();
  Out.Close();
  Err.Close();

  State& S = *Child;
  for (Handle* Pipe : {&S.Out_Pipe, &S.Err_Pipe}) {
    if (Pipe->H == nullptr) continue;
    ++S.Open_Pipes;
    std::string& Sink = Pipe == &S.Out_Pipe ? S.Result.Out : S.Result.Err;
    S.Threads.emplace_back([&S, Pipe, &Sink] { S.Read_Into(Pipe->H, Sink); });
  }
  if (S.In_Pipe.H != nullptr) {
    // A child that stops reading early just makes the write fail.
    S.Threads.emplace_back([&S, Input = Options.Input] {
      DWORD Written;
      for (std::size_t Done = 0; Done < Input.size(); Done += Written)
        if (WriteFile(S.In_Pipe.H, Input.data() + Done, static_cast<DWORD>(Input.size() - Done), &Written,
                      nullptr) == 0)
          break;
      S.In_Pipe.Close();
    });
  }
}

Running_Program::~Running_Program() {
  if (Child->Process.H != nullptr) {
    TerminateProcess(Child->Process.H, 1);
    WaitForSingleObject(Child->Process.H, INFINITE);
  }
  Child->Join();
}

const std::string& Running_Program::Out() const { return Child->Result.Out; }
const std::string& Running_Program::Err() const { return Child->Result.Err; }

bool Running_Program::Wait_For_Output(std::size_t Length, int Timeout_Ms) {
  return Child->Wait(Timeout_Ms, [&] { return Child->Result.Out.size() >= Length; });
}

bool Running_Program::Wait_Until_Asleep(int) { throw std::logic_error("Wait_Until_Asleep is Linux only"); }
long long Running_Program::Bytes_Read() const { throw std::logic_error("Bytes_Read is Linux only"); }

Run_Result Running_Program::Finish(int Timeout_Ms) {
  Child->Wait(Timeout_Ms, [] { return false; });
  {
    std::lock_guard<std::mutex> Guard(Child->Lock);
    if (Child->Open_Pipes > 0) TerminateProcess(Child->Process.H, 1);
  }
  WaitForSingleObject(Child->Process.H, INFINITE);
  Child->Join();
  DWORD Code = 0;
  GetExitCodeProcess(Child->Process.H, &Code);
  Child->Process.Close();
  Child->Result.Exit_Status = static_cast<int>(Code);
  return Child->Result;
}

Run_Result Run_Program(const std::string& Program, const Run_Options& Options) {
  Running_Program Running(Program, Options);
  return Running.Finish();
}

Stream_Setup Stream_Setup::Failing_Output() {
  // Any file that exists serves: the handle cannot write it.
  return Unwritable(This_Program());
}

Fault_End Ended_By_Fault(int, unsigned Exception_Code) { return {static_cast<int>(Exception_Code), 0}; }

std::string This_Program() {
  char Path[MAX_PATH + 1];
  const DWORD Length = GetModuleFileNameA(nullptr, Path, sizeof Path);
  Check(Length > 0 && Length < sizeof Path, "GetModuleFileName");
  return std::string(Path, Length);
}

std::string As_Text(std::string_view Text) {
  std::string Bytes;
  for (char C : Text) {
    if (C == '\n') Bytes += '\r';
    Bytes += C;
  }
  return Bytes;
}

void Set_Environment(const char* Variable, const char* Value) {
  // An empty value unsets the variable here.
  _putenv_s(Variable, Value != nullptr ? Value : "");
}

std::string System_Temporary_Directory() {
  char Path[MAX_PATH + 1];
  const DWORD Length = GetTempPathA(sizeof Path, Path);
  Check(Length > 0 && Length <= MAX_PATH, "GetTempPath");
  return std::string(Path, Length);
}

bool Under_Wine() {
  const HMODULE Ntdll = GetModuleHandleA("ntdll.dll");
  return Ntdll != nullptr && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

}  // namespace orvane::testing
