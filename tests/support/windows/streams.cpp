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

namespace {

// The write end of a pipe whose reader has gone: every write to it fails.
int Pipe_Without_Reader() {
  int Ends[2];
  if (_pipe(Ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) return -1;
  _close(Ends[0]);
  return Ends[1];
}

}  // namespace

std::FILE* Failing_Stream(const char* Mode) {
  const int Fd = Pipe_Without_Reader();
  return Fd < 0 ? nullptr : _fdopen(Fd, Mode);
}

void Make_Descriptor_Fail(int Fd) {
  const int Broken = Pipe_Without_Reader();
  ASSERT_GE(Broken, 0);
  ASSERT_EQ(_dup2(Broken, Fd), 0);
  _close(Broken);
}

void Make_Stream_Fail(std::FILE* Stream) {
  std::fflush(Stream);
  Make_Descriptor_Fail(_fileno(Stream));
}

void Make_Reads_Fail(std::FILE* Stream) {
  char Name[MAX_PATH + 1];
  ASSERT_NE(GetTempFileNameA(::testing::TempDir().c_str(), "orv", 0, Name), 0u);
  const int Write_Only = _open(Name, _O_WRONLY | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY);
  ASSERT_GE(Write_Only, 0);
  ASSERT_EQ(_dup2(Write_Only, _fileno(Stream)), 0);
  _close(Write_Only);
}

void Close_Descriptor_Under(std::FILE* Stream) { _close(_fileno(Stream)); }

}  // namespace orvane::testing
