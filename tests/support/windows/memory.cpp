// Test pages on Windows: VirtualAlloc and VirtualProtect.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/memory.hpp"

namespace orvane::testing {

// Commits Count pages read-write, then makes the last Unreadable of them no-access: with Count 3
// and Unreadable 1 on 4096-byte pages, bytes 8192 to 12287 after Start fault.
Test_Pages::Test_Pages(std::size_t Count, std::size_t Unreadable) : Count(Count) {
  SYSTEM_INFO Info;
  GetSystemInfo(&Info);
  Page = Info.dwPageSize;
  void* Mapped = VirtualAlloc(nullptr, Count * Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  EXPECT_NE(Mapped, nullptr);
  Start = reinterpret_cast<std::uintptr_t>(Mapped);
  DWORD Old;
  EXPECT_NE(VirtualProtect(reinterpret_cast<void*>(Start + (Count - Unreadable) * Page), Unreadable * Page,
                           PAGE_NOACCESS, &Old),
            0);
}

// Size zero with MEM_RELEASE frees the whole region the constructor reserved.
Test_Pages::~Test_Pages() { VirtualFree(reinterpret_cast<void*>(Start), 0, MEM_RELEASE); }

}  // namespace orvane::testing
