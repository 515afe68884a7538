// Must not compile: a quoted name of two characters, which no character literal is.
#include "orvane/names/declared_enumeration.hpp"

enum class Mark : unsigned char { Tick, Cross };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Cross, "'+'", "'xx'");
