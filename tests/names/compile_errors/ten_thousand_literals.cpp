// Must compile within the compiler's default bounds on the work of a constant expression: a type of
// 10,000 literals, L0000 .. L9999, its tables, index and checks.
#include "orvane/names/declared_enumeration.hpp"

#define ORVANE_TEST_10(P) P##0, P##1, P##2, P##3, P##4, P##5, P##6, P##7, P##8, P##9
#define ORVANE_TEST_100(P)                                                                                      \
  ORVANE_TEST_10(P##0), ORVANE_TEST_10(P##1), ORVANE_TEST_10(P##2), ORVANE_TEST_10(P##3), ORVANE_TEST_10(P##4), \
      ORVANE_TEST_10(P##5), ORVANE_TEST_10(P##6), ORVANE_TEST_10(P##7), ORVANE_TEST_10(P##8),                   \
      ORVANE_TEST_10(P##9)
#define ORVANE_TEST_1000(P)                                                                       \
  ORVANE_TEST_100(P##0), ORVANE_TEST_100(P##1), ORVANE_TEST_100(P##2), ORVANE_TEST_100(P##3),     \
      ORVANE_TEST_100(P##4), ORVANE_TEST_100(P##5), ORVANE_TEST_100(P##6), ORVANE_TEST_100(P##7), \
      ORVANE_TEST_100(P##8), ORVANE_TEST_100(P##9)
#define ORVANE_TEST_10000(P)                                                                          \
  ORVANE_TEST_1000(P##0), ORVANE_TEST_1000(P##1), ORVANE_TEST_1000(P##2), ORVANE_TEST_1000(P##3),     \
      ORVANE_TEST_1000(P##4), ORVANE_TEST_1000(P##5), ORVANE_TEST_1000(P##6), ORVANE_TEST_1000(P##7), \
      ORVANE_TEST_1000(P##8), ORVANE_TEST_1000(P##9)

ORVANE_ENUMERATION(Ten_Thousand, ORVANE_TEST_10000(L));
static_assert(orvane::Enumeration_Tables<Ten_Thousand>::Count == 10000);
static_assert(orvane::Enumeration_Tables<Ten_Thousand>::Lookup("l9999") == Ten_Thousand::L9999);
