// Must not compile: a type with no literal.
#include "textio/declared_enumeration.hpp"

ORVANE_ENUMERATION(Nothing);
