// Must compile: a name of 255 characters, the longest Enumeration_IO reads.
#include "orvane/names/declared_enumeration.hpp"

#define ORVANE_TEST_X64 "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"

enum class Long : unsigned char { Short, Long };
ORVANE_ENUMERATION_NAMES(Long, Long::Long, "Short",
                         ORVANE_TEST_X64 ORVANE_TEST_X64 ORVANE_TEST_X64
                         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
static_assert(orvane::Enumeration_Tables<Long>::Width == 255);
