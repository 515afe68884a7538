// The unhandled path: shutdown first, then the short report, then exit status 1.
#include "orvane/frame/report.hpp"

#include <cstdio>
#include <cstdlib>

#include "orvane/frame/faults.hpp"

namespace orvane {

void Unhandled_Exception_Terminate(const Exception_Occurrence& X) {
  // Anything raised from here on overwrites the current occurrence, never this copy.
  Exception_Occurrence Copy;
  Save_Occurrence(Copy, X);
  Last_Chance_Handler(Copy);
}

void Last_Chance_Handler(const Exception_Occurrence& X) {
  Exception_Occurrence Failure;
  bool Failed = false;
  try {
    Finalize_Program();
  } catch (...) {
    Save_Current_Exception(Failure);
    Failed = true;
  }
  // Left outside the handler, so nothing of the C++ exception is live while the new path runs.
  if (Failed) Unhandled_Exception_Terminate(Failure);

  To_Stderr("\nraised ");
  To_Stderr(Exception_Name(X));
  if (X.Msg_Length != 0) {
    To_Stderr(" : ");
    To_Stderr(Exception_Message(X));
  }
  To_Stderr("\n");
  Unhandled_Terminate();
}

void Unhandled_Terminate() {
  // Faults after this point belong to the platform, as they do once main has returned.
  Remove_Fault_Handlers();
  OS_Exit(1);
}

void OS_Exit(int Status) { std::exit(Status); }

void To_Stderr(std::string_view S) {
  for (char C : S) {
    if (C != '\r') std::fputc(static_cast<unsigned char>(C), stderr);
  }
}

}  // namespace orvane
