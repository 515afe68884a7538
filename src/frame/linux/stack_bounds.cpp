// The main thread's stack on Linux: its mapping, from /proc/self/maps, and how far it may grow.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#include "frame/detail/signal_faults.hpp"

namespace orvane::detail {

namespace {

// Below the lowest address a stack may grow to, the kernel keeps this many pages free of other
// mappings (its stack guard gap); the access that finds the stack at its limit lands there.
constexpr std::uintptr_t Guard_Gap_Pages = 256;

// Without the mappings, the old guess: everything the frame runs is deeper than its caller, and
// the margin covers the caller's own frame.
constexpr std::uintptr_t Guessed_Above = 64 * 1024;

// The hexadecimal number at P, moving P past it.
std::uintptr_t Hex_Number(const char*& P, const char* Limit) {
  std::uintptr_t Value = 0;
  for (; P < Limit; ++P) {
    const unsigned Digit = static_cast<unsigned>(*P - '0');
    const unsigned Letter = static_cast<unsigned>(*P - 'a');
    if (Digit < 10) {
      Value = Value * 16 + Digit;
    } else if (Letter < 6) {
      Value = Value * 16 + 10 + Letter;
    } else {
      break;
    }
  }
  return Value;
}

// The start of the line that ends at Line_End, within Text.
const char* Line_Start(const char* Text, const char* Line_End) {
  const void* Break = memrchr(Text, '\n', static_cast<std::size_t>(Line_End - Text));
  return Break == nullptr ? Text : static_cast<const char*>(Break) + 1;
}

// Each line of /proc/self/maps begins "start-end " in hexadecimal, in increasing order, so the
// mapping that holds Inside can only be on the last line that starts at or below it. The file is
// read until a complete line starts above Inside, or to its end, and then searched from the back:
// the stack is among the last few lines. Nothing is parsed on the lines before, which would cost
// most of a short run's instructions, and nothing is allocated.
bool Find_Mapping(std::uintptr_t Inside, std::uintptr_t& Start, std::uintptr_t& End) {
  const int File = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (File < 0) return false;
  char Buffer[16 * 1024];
  std::size_t Length = 0;
  for (;;) {
    const ssize_t Count = read(File, Buffer + Length, sizeof Buffer - Length);
    if (Count <= 0) break;
    Length += static_cast<std::size_t>(Count);
    const void* Last_Break = memrchr(Buffer, '\n', Length);
    if (Last_Break == nullptr) continue;
    const char* Last_Line = Line_Start(Buffer, static_cast<const char*>(Last_Break));
    const char* P = Last_Line;
    if (Hex_Number(P, Buffer + Length) > Inside) {
      Length = static_cast<std::size_t>(Last_Line - Buffer);  // the lines before it
      break;
    }
    // Full: every complete line starts at or below Inside, so only the last one still matters.
    if (Length == sizeof Buffer) {
      Length -= static_cast<std::size_t>(Last_Line - Buffer);
      memmove(Buffer, Last_Line, Length);
    }
  }
  close(File);

  const char* Line_End = Buffer + Length;
  while (Line_End > Buffer) {
    if (Line_End[-1] == '\n') --Line_End;
    const char* Line = Line_Start(Buffer, Line_End);
    const char* P = Line;
    Start = Hex_Number(P, Line_End);
    if (Start <= Inside) {
      if (P == Line_End || *P != '-') return false;
      ++P;
      End = Hex_Number(P, Line_End);
      return Inside < End;
    }
    Line_End = Line;
  }
  return false;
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
