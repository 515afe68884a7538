// Must compile within the compiler's default bounds on the work of a constant expression: a type of
// 10,000 literals, L0000 .. L9999, its tables, index and checks.
#include "../literal_lists.hpp"
#include "orvane/names/declared_enumeration.hpp"

ORVANE_ENUMERATION(Ten_Thousand, ORVANE_TEST_10000(L));
static_assert(orvane::Enumeration_Tables<Ten_Thousand>::Count == 10000);
static_assert(orvane::Enumeration_Tables<Ten_Thousand>::Lookup("l9999") == Ten_Thousand::L9999);
