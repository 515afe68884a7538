/*
 * Runs named functions inside a fresh copy of the test program. Static Probe_Registration objects
 * put their bodies in a map before main. Run_Probe starts This_Program with "--orvane-probe", the
 * name and the arguments. Run_Named_Probe recognizes that command line in the new process, runs
 * the body and passes back its status.
 */
#include "support/probe.hpp"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

namespace orvane::testing {

namespace {

constexpr const char* Probe_Option = "--orvane-probe";

// Filled by the registrations, before main.
std::map<std::string, Probe_Body>& Bodies() {
  // Registrations in other files run in an unknown order before main. A function-local map is
  // built on first use, so it exists before the first registration needs it.
  static std::map<std::string, Probe_Body> Registered;
  return Registered;
}

}  // namespace

// A second registration under the same name replaces the first.
Probe_Registration::Probe_Registration(const char* Name, Probe_Body Body) { Bodies()[Name] = Body; }

std::vector<std::string> Probe_Command(const std::string& Name, const std::vector<std::string>& Arguments) {
  // An unknown name is reported in the parent, before any process starts.
  if (Bodies().count(Name) == 0) throw std::logic_error("no probe named " + Name);
  std::vector<std::string> Command = {Probe_Option, Name};
  Command.insert(Command.end(), Arguments.begin(), Arguments.end());
  return Command;
}

Run_Result Run_Probe(const std::string& Name, const std::vector<std::string>& Arguments, Run_Options Options) {
  Options.Arguments = Probe_Command(Name, Arguments);
  return Run_Program(This_Program(), Options);
}

bool Run_Named_Probe(int Argc, char** Argv, int& Status) {
  // Any other command line returns false and leaves Status alone, so the ordinary test run goes
  // on.
  if (Argc < 3 || std::strcmp(Argv[1], Probe_Option) != 0) return false;
  const auto Found = Bodies().find(Argv[2]);
  if (Found == Bodies().end()) {
    std::fprintf(stderr, "no probe named %s\n", Argv[2]);
    // 125 marks an unknown probe name, distinct from the 127 the child helpers use when setup or
    // exec fails.
    Status = 125;
    return true;
  }
  // The words after the name become the body's arguments; with Argc 3, the body gets none.
  Status = Found->second(std::vector<std::string>(Argv + 3, Argv + Argc));
  return true;
}

}  // namespace orvane::testing
