// Must not compile: a type with no literal.
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Nothing);
