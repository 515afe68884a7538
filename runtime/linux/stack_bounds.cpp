// The main thread's stack on Linux: its mapping, from /proc/self/maps, and how far it may grow.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "runtime/detail/signal_faults.hpp"

namespace orvane::detail {

namespace {

// Below the lowest address a stack may grow to, the kernel keeps this many pages free of other
// mappings (its stack guard gap); the access that finds the stack at its limit lands there.
constexpr std::uintptr_t Guard_Gap_Pages = 256;

// Without the mappings, the old guess: everything the frame runs is deeper than its caller, and
// the margin covers the caller's own frame.
constexpr std::uintptr_t Guessed_Above = 64 * 1024;

int Hex_Digit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// The range of the mapping that holds Inside. Each line of the file begins "start-end " in
// hexadecimal; it is read in pieces, with no allocation, and no further than that line.
bool Find_Mapping(std::uintptr_t Inside, std::uintptr_t& Start, std::uintptr_t& End) {
  const int File = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (File < 0) return false;
  enum { Low, High, Rest } Field = Low;
  std::uintptr_t Bounds[2] = {0, 0};
  bool Found = false;
  char Buffer[4096];
  ssize_t Count;
  while (!Found && (Count = read(File, Buffer, sizeof Buffer)) > 0) {
    for (ssize_t I = 0; I < Count && !Found; ++I) {
      const char C = Buffer[I];
      if (C == '\n') {
        Field = Low;
        Bounds[0] = Bounds[1] = 0;
      } else if (Field != Rest && Hex_Digit(C) >= 0) {
        Bounds[Field] = Bounds[Field] * 16 + static_cast<std::uintptr_t>(Hex_Digit(C));
      } else if (Field == Low && C == '-') {
        Field = High;
      } else if (Field == High) {
        Found = Bounds[0] <= Inside && Inside < Bounds[1];
        Field = Rest;
      } else {
        Field = Rest;
      }
    }
  }
  close(File);
  Start = Bounds[0];
  End = Bounds[1];
  return Found;
}

}  // namespace

Stack_Bounds Read_Stack_Bounds(std::uintptr_t Inside) {
  std::uintptr_t Start = 0;
  std::uintptr_t End = 0;
  if (!Find_Mapping(Inside, Start, End)) return {0, Inside + Guessed_Above};
  rlimit Limit;
  if (getrlimit(RLIMIT_STACK, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return {0, End};
  // The lower of where it may grow to and where it already reaches: a limit lowered since the
  // stack grew, or a stack mapped whole in advance, as an emulator maps it, may be below the other.
  std::uintptr_t Lowest = Limit.rlim_cur < End ? End - static_cast<std::uintptr_t>(Limit.rlim_cur) : 0;
  if (Start < Lowest) Lowest = Start;
  const std::uintptr_t Gap = Guard_Gap_Pages * static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return {Lowest > Gap ? Lowest - Gap : 0, End};
}

}  // namespace orvane::detail
