// Must not compile: the last value given is a number, not a value of the type.
#include "orvane/names/declared_enumeration.hpp"

enum class Mark : unsigned char { Tick, Cross };
ORVANE_ENUMERATION_NAMES(Mark, 1, "'+'", "'x'");
