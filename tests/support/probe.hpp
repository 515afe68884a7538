// Bodies that a test runs in a process of its own, for the paths that end the process or change its
// standard streams: the test program starts itself again with the body's name, and its main runs
// that body in place of the tests (support/test_main.cpp). Everything the body needs comes as
// arguments; it shares nothing else with the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvane/frame/startup.hpp"
#include "support/process.hpp"

namespace orvane::testing {

// A body: the arguments after its name in; the process's exit status out, unless it ends the
// process itself.
using Probe_Body = int (*)(const std::vector<std::string>& Arguments);

struct Probe_Registration {
  Probe_Registration(const char* Name, Probe_Body Body);
};

// ORVANE_PROBE(Name) { ... return Status; } defines and registers a body; Arguments holds its
// arguments.
#define ORVANE_PROBE(Name)                                                              \
  int Name##_Probe(const std::vector<std::string>& Arguments);                          \
  const ::orvane::testing::Probe_Registration Name##_Registration(#Name, Name##_Probe); \
  int Name##_Probe([[maybe_unused]] const std::vector<std::string>& Arguments)

// Runs the body Name of this test program in a new process, as Run_Program runs a program.
Run_Result Run_Probe(const std::string& Name, const std::vector<std::string>& Arguments = {},
                     Run_Options Options = {});

// The command line, after the program's name, that runs the body Name with Arguments: for a
// Running_Program of This_Program().
std::vector<std::string> Probe_Command(const std::string& Name, const std::vector<std::string>& Arguments = {});

// Runs Body, a function or any other callable, as the main procedure of a whole program frame
// (Run_Main), as a probe body does.
template <class Body_Type>
int Run_Frame_With(Body_Type&& Body) {
  static char Name[] = "probe";
  static char* Argv[] = {Name, nullptr};
  static char* Envp[] = {nullptr};
  return Run_Main(1, Argv, Envp, std::forward<Body_Type>(Body));
}

// For the test program's main: when the command line names a body, runs it and sets Status.
bool Run_Named_Probe(int Argc, char** Argv, int& Status);

}  // namespace orvane::testing
