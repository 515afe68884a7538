// Finding marks on a processor with no scan of its own: memchr, which the C library makes fast.
#include "textio/detail/find_mark.hpp"

namespace orvane::detail {

const char* Find_Mark(const char* First, std::size_t Size, bool Page_Marks) {
  return Find_Mark_Portably(First, Size, Page_Marks);
}

}  // namespace orvane::detail
