// Finding the next line mark, or line or page mark, in a run of bytes: the scan under Get_Line.
// Each processor's folder may have a faster Find_Mark of its own (x86_64/find_mark.cpp); the build
// picks it, or the portable one (textio/find_mark.cpp).
#pragma once

#include <cstddef>
#include <cstring>

namespace orvane::detail {

// The first byte of [First, First + Size) that is a line mark (10), or also a page mark (12) when
// Page_Marks is true; null when there is none.
const char* Find_Mark(const char* First, std::size_t Size, bool Page_Marks);

// The same with the C library's memchr alone: a line mark, then a page mark before it.
inline const char* Find_Mark_Portably(const char* First, std::size_t Size, bool Page_Marks) {
  const char* const Line_Mark = static_cast<const char*>(std::memchr(First, 10, Size));
  if (!Page_Marks) return Line_Mark;
  const std::size_t Before = Line_Mark == nullptr ? Size : static_cast<std::size_t>(Line_Mark - First);
  const char* const Page_Mark = static_cast<const char*>(std::memchr(First, 12, Before));
  return Page_Mark != nullptr ? Page_Mark : Line_Mark;
}

}  // namespace orvane::detail
