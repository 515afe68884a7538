// Streams holding given bytes on Windows: a temporary file deleted when it is closed, a pipe. Both
// are binary, so a channel reads exactly the bytes given; text-mode reading is what the channels
// opened by name and the standard streams show.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include "support/streams.hpp"

namespace orvane::testing {

std::FILE* Temporary_File_Holding(const std::string& Bytes, File_Mode Mode) {
  char Name[MAX_PATH + 1];
  EXPECT_NE(GetTempFileNameA(::testing::TempDir().c_str(), "orv", 0, Name), 0u);
  const int Fd = _open(Name, _O_RDWR | _O_BINARY | _O_TEMPORARY | (Mode == Append_File ? _O_APPEND : 0));
  EXPECT_GE(Fd, 0);
  EXPECT_EQ(_write(Fd, Bytes.data(), static_cast<unsigned>(Bytes.size())), static_cast<int>(Bytes.size()));
  _lseek(Fd, 0, SEEK_SET);
  std::FILE* Stream = _fdopen(Fd, Mode == In_File ? "rb" : Mode == Append_File ? "ab" : "r+b");
  EXPECT_NE(Stream, nullptr);
  return Stream;
}

std::FILE* Pipe_Holding(const std::string& Bytes) {
  int Ends[2];
  EXPECT_EQ(_pipe(Ends, 65536, _O_BINARY | _O_NOINHERIT), 0);
  EXPECT_EQ(_write(Ends[1], Bytes.data(), static_cast<unsigned>(Bytes.size())), static_cast<int>(Bytes.size()));
  _close(Ends[1]);
  std::FILE* Stream = _fdopen(Ends[0], "rb");
  EXPECT_NE(Stream, nullptr);
  return Stream;
}

}  // namespace orvane::testing
