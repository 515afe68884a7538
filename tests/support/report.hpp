// What the real program writes to standard output after a normal run.
#pragma once

#include <string>

namespace orvane::testing {

inline const std::string Report =
    " apple is in setA is: TRUE\n"
    " ford is in setD is: FALSE apple is in setB is: FALSE\n"
    "APPLE     BERRY     CHERRY    PLUM      PEACH     APRICOT   MANGO     \n"
    "APPLE     BERRY     CHERRY    PLUM      PEACH     APRICOT   MANGO     \n";

}  // namespace orvane::testing
