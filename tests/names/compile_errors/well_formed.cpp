// Must compile, warnings as errors: both forms of declaration, an instance and a set, built by the
// same command as the sources here that must not, so their failures are theirs.
#include "orvane/names/declared_enumeration.hpp"
#include "orvane/sets/discrete_set.hpp"
#include "orvane/textio/enumeration_io.hpp"

namespace app {
ORVANE_ENUMERATION(Fruit, Apple, Pear, Plum_, );
enum class Mark : unsigned char { Tick, Cross };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Cross, "'+'", "'x'");
}  // namespace app

constinit orvane::Enumeration_IO<app::Fruit> Fruit_IO;
constinit orvane::Enumeration_IO<app::Mark> Mark_IO("mark", "mark");
static_assert(orvane::Discrete_Set<app::Mark>::Is_Member(orvane::Discrete_Set<app::Mark>::Universal_Set,
                                                         app::Mark::Cross));
static_assert(orvane::Enumeration_Tables<app::Fruit>::Names == "APPLEPEARPLUM_");
