// Must not compile: three names for values 0 .. 3.
#include "orvane/names/declared_enumeration.hpp"

enum class Mark : unsigned char { Tick, Cross, Circle, Blank };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Blank, "'+'", "'x'", "'o'");
