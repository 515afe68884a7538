// Must not compile: a valid C++ enumerator that Get cannot read back (two underscores in a row).
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Fruit, Apple, Pear__Tree, Plum);
