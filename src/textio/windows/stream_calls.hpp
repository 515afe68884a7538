// The stream calls on Windows: the C runtime's _nolock character calls, its fwrite (the system's
// msvcrt.dll has no _fwrite_nolock; one lock a block is little) and its _write. The standard streams
// stay in text mode: the runtime writes each line mark that reaches a text-mode descriptor as
// CR LF, from a stream's buffer or from _write, and reads CR LF from one as a line mark.
#pragma once

#include <io.h>

#include <climits>
#include <cstdio>

namespace orvane::detail {

inline int Read_Char(std::FILE* Stream) { return _getc_nolock(Stream); }
inline bool Read_Failed(std::FILE* Stream) { return std::ferror(Stream) != 0; }
inline bool Write_Char(int Ch, std::FILE* Stream) { return _putc_nolock(Ch, Stream) != EOF; }
inline bool Write_Block(const void* Buf, std::size_t Length, std::FILE* Stream) {
  return std::fwrite(Buf, Length, 1, Stream) == 1;
}

// _write takes an unsigned count and gives the count of the caller's bytes it wrote, the CRs it
// added not counted.
inline bool Write_Descriptor(std::FILE* Stream, const void* Buf, std::size_t Length) {
  const int Descriptor = _fileno(Stream);
  const char* Next = static_cast<const char*>(Buf);
  while (Length > 0) {
    const unsigned Chunk = Length > INT_MAX ? INT_MAX : static_cast<unsigned>(Length);
    const int Written = _write(Descriptor, Next, Chunk);
    if (Written <= 0) return false;
    Next += Written;
    Length -= static_cast<std::size_t>(Written);
  }
  return true;
}

}  // namespace orvane::detail
