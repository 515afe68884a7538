// Test pages on POSIX: mmap and mprotect.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "support/memory.hpp"

namespace orvane::testing {

Test_Pages::Test_Pages(std::size_t Count, std::size_t Unreadable) : Count(Count) {
  Page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // All Count pages come from one anonymous private mapping. A failure is only recorded, and Start
  // then holds MAP_FAILED.
  void* Mapped = mmap(nullptr, Count * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(Mapped, MAP_FAILED);
  Start = reinterpret_cast<std::uintptr_t>(Mapped);
  // Only the tail is protected. With Count 3, Unreadable 1 and 4096-byte pages, the PROT_NONE
  // range starts at Start + 8192 and is 4096 bytes long.
  EXPECT_EQ(mprotect(reinterpret_cast<void*>(Start + (Count - Unreadable) * Page), Unreadable * Page, PROT_NONE),
            0);
}

// The whole range is unmapped, protected pages included.
Test_Pages::~Test_Pages() { munmap(reinterpret_cast<void*>(Start), Count * Page); }

}  // namespace orvane::testing
