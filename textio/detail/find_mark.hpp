// Finding the next line mark, or line or page mark, in a run of bytes: the scan under Get_Line.
#pragma once

#include <cstddef>

namespace orvane::detail {

// The first byte of [First, First + Size) that is a line mark (10), or also a page mark (12) when
// Page_Marks is true; null when there is none.
const char* Find_Mark(const char* First, std::size_t Size, bool Page_Marks);

}  // namespace orvane::detail
