// Must not compile: two enumerators whose images, in upper case, are the same.
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Fruit, Apple, Pear, APPLE);
