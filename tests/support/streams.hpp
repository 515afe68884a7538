// Platform streams holding given bytes, for tests that read through a channel.
#pragma once

#include <cstdio>
#include <string>

#include "textio/channel.hpp"

namespace orvane::testing {

// An unlinked temporary disk file holding Bytes, positioned at its start; Mode picks "r", "r+"
// or "a".
std::FILE* Temporary_File_Holding(const std::string& Bytes, File_Mode Mode = In_File);

// The read end of a pipe holding Bytes whose writer has already closed; Bytes must fit the pipe.
std::FILE* Pipe_Holding(const std::string& Bytes);

// The bytes left in File's stream, read raw.
std::string Rest(File_Type File);

}  // namespace orvane::testing
