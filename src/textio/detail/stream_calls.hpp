// The platform's stream calls under the text layer: one character or block in or out without the
// stream lock, the read error indicator, the bytes a stream has read ahead and the room left in its
// buffer, and a write straight to a stream's descriptor. Each platform's folder has a
// stream_calls.hpp that defines them all inline, since they run once per character; the build names
// the one it uses in ORVANE_STREAM_CALLS.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>

namespace orvane::detail {

// The next character of Stream as an unsigned char, or EOF at the end of the input and on a read
// error. No lock is taken: the system runs one thread.
inline int Read_Char(std::FILE* Stream);
// Whether Stream's error indicator is set.
inline bool Read_Failed(std::FILE* Stream);

// The bytes Stream holds read ahead, a pushed-back character included, exactly those that the
// next Read_Char calls give before one must go to the system: empty when the next one must, and
// always empty where the platform's stream does not show them. Line ends are already the
// platform's text-mode line marks. Valid until the next call on Stream.
inline std::span<const char> Buffered(std::FILE* Stream);
// Gives the first Count of those bytes, as Count calls of Read_Char would; Count is at most their
// number.
inline void Consume(std::FILE* Stream, std::size_t Count);

// The room left in Stream's buffer, exactly where the next Write_Char calls would put their
// characters before one must go to the system: empty when the next one must (a line-buffered or
// unbuffered stream, a stream not yet written or being read), and always empty where the
// platform's stream does not show it.
inline std::span<char> Write_Room(std::FILE* Stream);
// Counts the first Count bytes of that room as written, as Count calls of Write_Char would; Count
// is at most its size.
inline void Commit(std::FILE* Stream, std::size_t Count);

// Writes Ch through Stream's buffer; false when it was not written.
inline bool Write_Char(int Ch, std::FILE* Stream);
// Writes Length bytes through Stream's buffer as one item; false when they were not all written.
inline bool Write_Block(const void* Buf, std::size_t Length, std::FILE* Stream);

// Writes Length bytes to the descriptor under Stream, whose buffer is off, going on after a short
// write; false when the descriptor takes no more. A line mark reaches the device as the platform's
// text line end. Makes no check of its own.
inline bool Write_Descriptor(std::FILE* Stream, const void* Buf, std::size_t Length);

}  // namespace orvane::detail

#include ORVANE_STREAM_CALLS
