// The platform's stream calls under the text layer: one character or block in or out without the
// stream lock, the read error indicator, and a write straight to a stream's descriptor. Each
// platform's folder has a stream_calls.hpp that defines them all inline, since they run once per
// character; the build names the one it uses in ORVANE_STREAM_CALLS.
#pragma once

#include <cstddef>
#include <cstdio>

namespace orvane::detail {

// The next character of Stream as an unsigned char, or EOF at the end of the input and on a read
// error. No lock is taken: the system runs one thread.
inline int Read_Char(std::FILE* Stream);
// Whether Stream's error indicator is set.
inline bool Read_Failed(std::FILE* Stream);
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
