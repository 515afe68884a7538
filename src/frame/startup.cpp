#include "orvane/frame/startup.hpp"

#include <cfenv>

#include "orvane/core/command_line.hpp"
#include "orvane/core/exceptions.hpp"
#include "orvane/core/finalization.hpp"
#include "orvane/frame/faults.hpp"
#include "orvane/frame/report.hpp"
#include "orvane/textio/channel.hpp"

namespace orvane {

namespace {

// Stored for completeness; only the traceback setting has a visible effect (reports stay short).
struct Startup_Settings {
  int Main_Priority = -1;
  int Time_Slice_Value = -1;
  char Locking_Policy = ' ';
  char Queuing_Policy = ' ';
  char Task_Dispatching_Policy = ' ';
  const char* Priority_Specific_Dispatching = "";
  const char* Interrupt_States = "";
  bool Unreserve_All_Interrupts = false;
  bool Detect_Blocking = false;
  int Default_Stack_Size = -1;
  bool Zero_Cost_Exceptions = true;
  char Wide_Character_Encoding = 'b';
  bool Exception_Tracebacks = false;
  const char* Restrictions = "";  // none in force
};
[[maybe_unused]] constinit Startup_Settings Settings;

int Exit_Status = 0;
void (*Call_Body)(void*) = nullptr;
void* Body_Object = nullptr;
Main_Procedure Procedure = nullptr;

void Run_Program() {
  Initialize_Program();
  Call_Body(Body_Object);
  Finalize_Program();
}

void Raise_Fault() {
  // An Owned_File in a frame the fault left behind is gone, and the shutdown's own frames reuse its
  // memory: the shutdown must not empty it when it closes the channel.
  const Stack_Range Gone = Abandoned_Stack();
  Forget_Owners_Within(reinterpret_cast<const void*>(Gone.Low), reinterpret_cast<const void*>(Gone.High));
  const Fault F = Last_Fault();
  Raise_From_Signal_Handler(F.Id, F.Message);
}

// An occurrence, or any other exception, escaping Steps takes the unhandled path, entered after the
// C++ handler has ended. The frames in between are left first, running their clean-up.
void Run_Unguarded(void (*Steps)()) {
  Exception_Occurrence Pending;
  bool Raised = false;
  try {
    Steps();
  } catch (...) {
    Save_Current_Exception(Pending);
    Raised = true;
  }
  if (Raised) Unhandled_Exception_Terminate(Pending);
}

}  // namespace

void Initialize_Program() {
  Settings = Startup_Settings{};
  Get_Current_Excep() = Exception_Occurrence{};
  Initialize_Exceptions();
  Finalize_Global_List = Finalize_Global_Cleanup;
  Register_Global_Cleanup(File_Layer_Cleanup());
  Open_Standard_Channels();
}

void Set_Exit_Status(int Status) { Exit_Status = Status; }

int Run_Main(int Argc, char** Argv, char** Envp, Main_Procedure Main_Program) {
  Procedure = Main_Program;
  return detail::Run_Main_Calling(
      Argc, Argv, Envp, [](void*) { Procedure(); }, nullptr);
}

int detail::Run_Main_Calling(int Argc, char** Argv, char** Envp, void (*Call)(void* Body), void* Body) {
  Store_Command_Line(Argc, Argv, Envp);
  std::fesetenv(FE_DFL_ENV);
  Call_Body = Call;
  Body_Object = Body;

  // Faults left to the default action would end the run with no shutdown: a refusal ends it first,
  // through the unhandled path, before anything else runs.
  Run_Unguarded(Install_Fault_Handlers);
  // A fault, at any depth and as often as it happens, raises its occurrence from this frame: the
  // shutdown that the unhandled path runs is covered too.
  Run_Catching_Faults([] { Run_Unguarded(Run_Program); }, [] { Run_Unguarded(Raise_Fault); });
  return Exit_Status;
}

}  // namespace orvane
