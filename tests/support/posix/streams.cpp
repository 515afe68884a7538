// Streams holding given bytes on POSIX: an unlinked temporary file, a pipe.
#include "support/streams.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane::testing {

std::FILE* Temporary_File_Holding(const std::string& Bytes, File_Mode Mode) {
  std::string Name = ::testing::TempDir() + "orvane_stream_XXXXXX";
  // mkstemp fills in the XXXXXX in Name and opens a new file.
  const int Fd = mkstemp(Name.data());
  EXPECT_GE(Fd, 0);
  // The name is removed at once, so the file lives only as long as the descriptor and vanishes
  // when the stream closes.
  unlink(Name.c_str());
  EXPECT_EQ(write(Fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
  // Rewinding makes reads start at the first byte. In "a" mode, writes still go to the end.
  lseek(Fd, 0, SEEK_SET);
  std::FILE* Stream = fdopen(Fd, Mode == In_File ? "r" : Mode == Append_File ? "a" : "r+");
  EXPECT_NE(Stream, nullptr);
  return Stream;
}

std::FILE* Pipe_Holding(const std::string& Bytes) {
  int Ends[2];
  EXPECT_EQ(pipe(Ends), 0);
  // Nothing reads yet, so Bytes must fit in the pipe's buffer or this write blocks.
  EXPECT_EQ(write(Ends[1], Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
  // Closing the write end means reads reach end of file right after Bytes.
  close(Ends[1]);
  std::FILE* Stream = fdopen(Ends[0], "r");
  EXPECT_NE(Stream, nullptr);
  return Stream;
}

std::FILE* Failing_Stream(const char* Mode) { return std::fopen("/dev/full", Mode); }

void Make_Descriptor_Fail(int Fd) {
  const int Full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(Full, 0);
  ASSERT_EQ(dup2(Full, Fd), Fd);
  close(Full);
}

void Make_Stream_Fail(std::FILE* Stream) {
  // Flushing first sends buffered bytes to the old file, so only later writes reach /dev/full and
  // fail.
  std::fflush(Stream);
  Make_Descriptor_Fail(fileno(Stream));
}

void Make_Reads_Fail(std::FILE* Stream) {
  // The stream's descriptor is replaced by one for a directory, and reading a directory descriptor
  // fails.
  const int Directory = open(".", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(Directory, 0);
  ASSERT_GE(dup2(Directory, fileno(Stream)), 0);
  close(Directory);
}

// The FILE stays open over a closed descriptor, so its next operations fail with EBADF.
void Close_Descriptor_Under(std::FILE* Stream) { close(fileno(Stream)); }

}  // namespace orvane::testing
