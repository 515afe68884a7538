// Lists of identifiers made of a prefix and digits, for declarations of many literals: ten, a
// hundred, a thousand or ten thousand of them (P0 .. P9, P00 .. P99, ...). A declaration takes
// them expanded.
#pragma once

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
