// The program frame: entry, initialisation in a fixed order, one run of the main procedure, the
// run-once shutdown, and the exit status.
#pragma once

namespace orvane {

using Main_Procedure = void (*)();

// Everything main does: stores the command line, resets the floating-point environment, installs
// fault handling, runs Initialize_Program, Main_Program and Finalize_Program, and returns the exit
// status. An occurrence or fault that escapes takes the unhandled path and never returns here.
int Run_Main(int Argc, char** Argv, char** Envp, Main_Procedure Main_Program);

// The initialisation steps, in order: settings, the thread's occurrence record, the identities,
// the clean-up machinery, the file layer's clean-up object, the text layer.
void Initialize_Program();

// The value Run_Main returns after a normal run; 0 unless set.
void Set_Exit_Status(int Status);

}  // namespace orvane
