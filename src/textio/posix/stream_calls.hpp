// The stream calls on POSIX: stdio's unlocked calls, which cost a few instructions for a character
// that fits the buffer, and write(2), where a line mark is the line end.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvane::detail {

inline int Read_Char(std::FILE* Stream) { return getc_unlocked(Stream); }
inline bool Read_Failed(std::FILE* Stream) { return ferror_unlocked(Stream) != 0; }
inline bool Write_Char(int Ch, std::FILE* Stream) { return putc_unlocked(Ch, Stream) != EOF; }
inline bool Write_Block(const void* Buf, std::size_t Length, std::FILE* Stream) {
  return fwrite_unlocked(Buf, Length, 1, Stream) == 1;
}

// stdio's unbuffered path costs several times the system call.
inline bool Write_Descriptor(std::FILE* Stream, const void* Buf, std::size_t Length) {
  const int Descriptor = fileno(Stream);
  const char* Next = static_cast<const char*>(Buf);
  while (Length > 0) {
    const ssize_t Written = ::write(Descriptor, Next, Length);
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) return false;  // 0 for a non-empty write would otherwise loop for ever
    Next += Written;
    Length -= static_cast<std::size_t>(Written);
  }
  return true;
}

}  // namespace orvane::detail
