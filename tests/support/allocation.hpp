// This program's operator new, which can be made to fail as an exhausted heap would: memory that
// really runs out, as far as the library can tell. Only the test programs that link
// orvane_test_allocation have it.
#pragma once

#include <cstddef>

namespace orvane::testing {

// The allocation Count allocations from now fails (0: the next one), once; negative: none. Returns
// whether the failure set before was reached.
bool Fail_Allocation_After(long Count);

// Every block of Size bytes or more is refused; a Size no block has (SIZE_MAX): none.
void Refuse_Blocks_From(std::size_t Size);

}  // namespace orvane::testing
