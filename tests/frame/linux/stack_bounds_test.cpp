// The stack's bounds as the start-up reads them: the mapping's top, and how far down it may grow
// under the stack size limit.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "frame/detail/signal_faults.hpp"

namespace {

using orvane::detail::Read_Stack_Bounds;
using orvane::detail::Stack_Bounds;

struct Mapping {
  std::uintptr_t Start = 0;
  std::uintptr_t End = 0;
};

// The main thread's stack: the line of /proc/self/maps that holds this frame. Not the line marked
// [stack]: an emulator such as qemu-user writes that file itself and may mark another.
Mapping Stack_Mapping() {
  const auto Here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  std::ifstream Maps("/proc/self/maps");
  std::string Line;
  while (std::getline(Maps, Line)) {
    unsigned long Start = 0, End = 0;
    if (std::sscanf(Line.c_str(), "%lx-%lx", &Start, &End) == 2 && Start <= Here && Here < End) return {Start, End};
  }
  return {};
}

constexpr const char* Unchangeable =
    "the stack size limit cannot be changed here: qemu-user accepts setrlimit and keeps the limit";

std::uintptr_t Gap() { return 256 * static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

// Sets the soft stack size limit for the extent of a test.
class Stack_Limit {
 public:
  explicit Stack_Limit(rlim_t Soft) {
    getrlimit(RLIMIT_STACK, &Saved);
    rlimit New = Saved;
    New.rlim_cur = Soft;
    // qemu-user accepts the call and keeps the limit as it was (it would bind the emulator too),
    // so only a limit read back counts as changed.
    rlimit Now{};
    Changed = setrlimit(RLIMIT_STACK, &New) == 0 && getrlimit(RLIMIT_STACK, &Now) == 0 && Now.rlim_cur == Soft;
  }
  ~Stack_Limit() { setrlimit(RLIMIT_STACK, &Saved); }
  bool Changed = false;

 private:
  rlimit Saved{};
};

TEST(Stack_Bounds, TopOfTheMappingAndTheLimitBelowIt) {
  const Mapping Stack = Stack_Mapping();
  ASSERT_NE(Stack.End, 0u);
  const auto Here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  {
    const Stack_Limit Limit(8 << 20);
    if (!Limit.Changed) GTEST_SKIP() << Unchangeable;
    const Stack_Bounds Bounds = Read_Stack_Bounds(Here);
    EXPECT_EQ(Bounds.Top, Stack.End);
    EXPECT_EQ(Bounds.Lowest, std::min(Stack.Start, Stack.End - (8 << 20)) - Gap());
  }
  {
    // Lowered below what the stack already holds: its own start bounds it.
    const Stack_Limit Limit(16 << 10);
    if (!Limit.Changed) GTEST_SKIP() << Unchangeable;
    const std::uintptr_t Start = Stack_Mapping().Start;
    const Stack_Bounds Bounds = Read_Stack_Bounds(Here);
    EXPECT_EQ(Bounds.Top, Stack.End);
    EXPECT_EQ(Bounds.Lowest, Start - Gap());
  }
  rlimit Current;
  getrlimit(RLIMIT_STACK, &Current);
  if (Current.rlim_max == RLIM_INFINITY) {
    const Stack_Limit Limit(RLIM_INFINITY);
    if (!Limit.Changed) GTEST_SKIP() << Unchangeable;
    const Stack_Bounds Bounds = Read_Stack_Bounds(Here);
    EXPECT_EQ(Bounds.Top, Stack.End);
    EXPECT_EQ(Bounds.Lowest, 0u);
  }
}

// Pages between two inaccessible ones, so the kernel joins them to no neighbour: as many mappings
// as the protections given, one page each.
class Pages {
 public:
  explicit Pages(std::uintptr_t Count) : Size((Count + 2) * Page_Size()) {
    void* Mapped = mmap(nullptr, Size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    Base = Mapped == MAP_FAILED ? 0 : reinterpret_cast<std::uintptr_t>(Mapped) + Page_Size();
  }
  ~Pages() {
    if (Base != 0) munmap(reinterpret_cast<void*>(Base - Page_Size()), Size);
  }
  bool Protect(std::uintptr_t First, std::uintptr_t Count, int Protection) const {
    return mprotect(reinterpret_cast<void*>(Base + First * Page_Size()), Count * Page_Size(), Protection) == 0;
  }
  static std::uintptr_t Page_Size() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

  std::uintptr_t Base = 0;  // of the first usable page

 private:
  std::uintptr_t Size;
};

// A stack mapped whole in advance, as an emulator maps its guest's: bounded by its own mapping.
TEST(Stack_Bounds, AnyMappingHoldingTheAddress) {
  const std::uintptr_t Page = Pages::Page_Size();
  // A limit below the mapping's size: lowered here, or as it is where it cannot be changed.
  const Stack_Limit Limit(64 * Page);
  rlimit Now;
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &Now), 0);
  if (Now.rlim_cur == RLIM_INFINITY) GTEST_SKIP() << Unchangeable;
  const std::uintptr_t Count = 2 * Now.rlim_cur / Page;
  const Pages Stack(Count);
  ASSERT_NE(Stack.Base, 0u);
  ASSERT_TRUE(Stack.Protect(0, Count, PROT_READ | PROT_WRITE));
  const Stack_Bounds Bounds = Read_Stack_Bounds(Stack.Base + Count * Page - 8);
  EXPECT_EQ(Bounds.Top, Stack.Base + Count * Page);
  EXPECT_EQ(Bounds.Lowest, Stack.Base - Gap());
}

// More mappings than the reader holds at once: it keeps only what may still hold the address.
TEST(Stack_Bounds, FoundAmongManyMappings) {
  const std::uintptr_t Page = Pages::Page_Size();
  const std::uintptr_t Count = 1024;  // about 75 KiB of lines, one per page
  const Pages Many(Count);
  ASSERT_NE(Many.Base, 0u);
  for (std::uintptr_t N = 0; N < Count; ++N) {
    ASSERT_TRUE(Many.Protect(N, 1, N % 2 == 0 ? PROT_READ : PROT_READ | PROT_WRITE));
  }
  const Mapping Stack = Stack_Mapping();
  // Whatever the limit, as an emulator may not let it change: the pages are far smaller.
  rlimit Limit;
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &Limit), 0);
  // Every one, so some line is the last whole one in the reader's buffer.
  for (std::uintptr_t N = 0; N < Count; ++N) {
    const std::uintptr_t Top = Many.Base + (N + 1) * Page;
    std::uintptr_t Lowest = 0;
    if (Limit.rlim_cur != RLIM_INFINITY) {
      Lowest = std::min<std::uintptr_t>(Limit.rlim_cur < Top ? Top - Limit.rlim_cur : 0, Top - Page);
      Lowest = Lowest > Gap() ? Lowest - Gap() : 0;
    }
    const Stack_Bounds Bounds = Read_Stack_Bounds(Many.Base + N * Page + 8);
    ASSERT_EQ(Bounds.Top, Top) << "page " << N;
    ASSERT_EQ(Bounds.Lowest, Lowest) << "page " << N;
  }
  EXPECT_EQ(Read_Stack_Bounds(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))).Top, Stack.End);
}

}  // namespace
