// Must not compile: a list given as the bare name of a function-like macro (an X-macro), which the
// preprocessor cannot expand without its arguments; the type would have the one literal HUES.
#include "orvane/names/declared_enumeration.hpp"

#define HUES(X) X(Red) X(Green) X(Blue)

ORVANE_ENUMERATION(Hue, HUES);
