// The stream calls on Windows: the C runtime's _nolock character calls, its buffer pointers, its
// fwrite (the system's msvcrt.dll has no _fwrite_nolock; one lock a block is little) and its
// _write. The standard streams stay in text mode: the runtime writes each line mark that reaches a
// text-mode descriptor as CR LF, from a stream's buffer or from _write, and reads CR LF from one as
// a line mark, into the buffer already.
#pragma once

#include <io.h>

#include <climits>
#include <cstdio>
#include <span>

namespace orvane::detail {

inline int Read_Char(std::FILE* Stream) { return _getc_nolock(Stream); }
inline bool Read_Failed(std::FILE* Stream) { return std::ferror(Stream) != 0; }

// msvcrt's _getc_nolock gives the _cnt bytes at _ptr and goes to the system when none is left
// (_cnt may then be below 0); _putc_nolock fills the _cnt bytes of room at _ptr the same way, but
// counts on the stream being written (_IOWRT), which the room here checks. The UCRT's FILE shows
// nothing.
#ifdef _UCRT
inline std::span<const char> Buffered(std::FILE*) { return {}; }
inline void Consume(std::FILE*, std::size_t) {}
inline std::span<char> Write_Room(std::FILE*) { return {}; }
inline void Commit(std::FILE*, std::size_t) {}
#else
inline std::span<const char> Buffered(std::FILE* Stream) {
  return {Stream->_ptr, Stream->_cnt > 0 ? static_cast<std::size_t>(Stream->_cnt) : 0};
}
inline void Consume(std::FILE* Stream, std::size_t Count) {
  Stream->_ptr += Count;
  Stream->_cnt -= static_cast<int>(Count);
}
inline std::span<char> Write_Room(std::FILE* Stream) {
  if ((Stream->_flag & _IOWRT) == 0 || Stream->_cnt <= 0) return {};
  return {Stream->_ptr, static_cast<std::size_t>(Stream->_cnt)};
}
inline void Commit(std::FILE* Stream, std::size_t Count) {
  Stream->_ptr += Count;
  Stream->_cnt -= static_cast<int>(Count);
}
#endif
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
