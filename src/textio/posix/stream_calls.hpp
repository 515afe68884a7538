// The stream calls on POSIX: stdio's unlocked calls, which cost a few instructions for a character
// that fits the buffer, glibc's read pointers, and write(2), where a line mark is the line end.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <span>

namespace orvane::detail {

inline int Read_Char(std::FILE* Stream) { return getc_unlocked(Stream); }
inline bool Read_Failed(std::FILE* Stream) { return ferror_unlocked(Stream) != 0; }

// glibc's getc_unlocked gives the bytes from _IO_read_ptr up to _IO_read_end (the pushed-back ones
// too), and putc_unlocked fills from _IO_write_ptr up to _IO_write_end; each goes to the system
// only when its pointer has reached the end. A line-buffered or unbuffered stream keeps the write
// end at the start of its buffer, so its pointer runs past it. Another C library shows neither.
#ifdef __GLIBC__
inline std::span<const char> Buffered(std::FILE* Stream) {
  if (Stream->_IO_read_ptr >= Stream->_IO_read_end) return {};
  return {Stream->_IO_read_ptr, Stream->_IO_read_end};
}
inline void Consume(std::FILE* Stream, std::size_t Count) { Stream->_IO_read_ptr += Count; }
inline std::span<char> Write_Room(std::FILE* Stream) {
  if (Stream->_IO_write_ptr >= Stream->_IO_write_end) return {};
  return {Stream->_IO_write_ptr, Stream->_IO_write_end};
}
inline void Commit(std::FILE* Stream, std::size_t Count) { Stream->_IO_write_ptr += Count; }
#else
inline std::span<const char> Buffered(std::FILE*) { return {}; }
inline void Consume(std::FILE*, std::size_t) {}
inline std::span<char> Write_Room(std::FILE*) { return {}; }
inline void Commit(std::FILE*, std::size_t) {}
#endif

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
