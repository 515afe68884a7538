// The report of an error that nothing handles, after the run-once shutdown.
#pragma once

#include <string_view>

#include "orvane/core/exceptions.hpp"
#include "orvane/core/finalization.hpp"

namespace orvane {

// Entered when no handler takes X: runs Last_Chance_Handler on a copy of X.
[[noreturn]] void Unhandled_Exception_Terminate(const Exception_Occurrence& X);
// Shutdown, then "\nraised NAME : MESSAGE\n" on standard error, then exit status 1. A shutdown that
// raises takes this path in its turn, with the new occurrence.
[[noreturn]] void Last_Chance_Handler(const Exception_Occurrence& X);
[[noreturn]] void Unhandled_Terminate();
[[noreturn]] void OS_Exit(int Status);

// Writes S to the platform's standard error stream, dropping carriage returns; failures are ignored.
void To_Stderr(std::string_view S);

}  // namespace orvane
