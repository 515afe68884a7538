// Must not compile: an enumerator with a value of its own, so positions would not run 0, 1, 2.
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Fruit, Apple, Pear = 3, Plum);
