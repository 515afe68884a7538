#include "support/allocation.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
long Allocations_Before_Failure = -1;  // negative: none fails
bool Failure_Reached = false;
std::size_t Refused_From = SIZE_MAX;
}  // namespace

void* operator new(std::size_t Size) {
  if (Allocations_Before_Failure == 0 || Size >= Refused_From) {
    if (Allocations_Before_Failure == 0) {
      Allocations_Before_Failure = -1;
      Failure_Reached = true;
    }
    throw std::bad_alloc();
  }
  if (Allocations_Before_Failure > 0) --Allocations_Before_Failure;
  if (void* Block = std::malloc(Size == 0 ? 1 : Size)) return Block;
  throw std::bad_alloc();
}

// g++ takes the free of a block that operator new returned for a mismatch: here they are one pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace orvane::testing {

bool Fail_Allocation_After(long Count) {
  const bool Reached = Failure_Reached;
  Failure_Reached = false;
  Allocations_Before_Failure = Count;
  return Reached;
}

void Refuse_Blocks_From(std::size_t Size) { Refused_From = Size; }

}  // namespace orvane::testing
