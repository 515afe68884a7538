// Pages of memory with chosen access, for tests of the rules that look at memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::testing {

// Count pages that can be read and written, the last Unreadable of which cannot be read at all.
// Released when the object goes.
class Test_Pages {
 public:
  Test_Pages(std::size_t Count, std::size_t Unreadable);
  ~Test_Pages();
  Test_Pages(const Test_Pages&) = delete;
  Test_Pages& operator=(const Test_Pages&) = delete;

  std::uintptr_t Base() const { return Start; }
  std::uintptr_t Page_Size() const { return Page; }

 private:
  std::uintptr_t Start = 0;
  std::uintptr_t Page = 0;
  std::size_t Count;
};

}  // namespace orvane::testing
