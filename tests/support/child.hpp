// Running a function of the test program in a forked child with chosen standard streams, for the
// paths that end the process or change its standard streams.
#pragma once

#include <functional>

#include "support/process.hpp"

namespace orvane::testing {

// Forks; the child connects its standard streams as Options says (Arguments are not used), runs
// Body and ends with _exit of the value Body returns, unless Body ends the process itself. The
// parent collects the output and the status as Run_Program does.
Run_Result Run_In_Child(const std::function<int()>& Body, const Run_Options& Options = {});

}  // namespace orvane::testing
