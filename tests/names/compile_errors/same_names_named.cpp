// Must not compile: two pairs of names alike in upper case. The refusal names the first literal that
// repeats an earlier name (position 2, APPLE), not the literal after it nor the later pair's.
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Fruit, Apple, Pear, apple, Plum, pear);
