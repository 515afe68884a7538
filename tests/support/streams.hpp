// Platform streams holding given bytes, for tests that read through a channel.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvane/textio/channel.hpp"

namespace orvane::testing {

// An unlinked temporary disk file holding Bytes, positioned at its start; Mode picks "r", "r+"
// or "a".
std::FILE* Temporary_File_Holding(const std::string& Bytes, File_Mode Mode = In_File);

// The read end of a pipe holding Bytes whose writer has already closed; Bytes must fit the pipe.
std::FILE* Pipe_Holding(const std::string& Bytes);

// A stream opened with Mode ("w", "a") on which every write fails once it reaches the system, so
// a buffered write fails at the flush or the close: /dev/full on POSIX; on Windows, which has no
// such device, a pipe whose reader has gone. It is no regular file.
std::FILE* Failing_Stream(const char* Mode);

// From here on every write to the descriptor Fd fails: the failing device of Failing_Stream is put
// under it.
void Make_Descriptor_Fail(int Fd);

// The same for the descriptor under Stream.
void Make_Stream_Fail(std::FILE* Stream);

// From here on every read from the descriptor under Stream fails (what its buffer holds is still
// read): POSIX puts a directory under it, Windows a file opened without read access.
void Make_Reads_Fail(std::FILE* Stream);

// Closes the descriptor under Stream, which stays open: every write and the close of the stream
// then fail.
void Close_Descriptor_Under(std::FILE* Stream);

// The bytes left in File's stream, read raw.
std::string Rest(File_Type File);

// Closes whatever a test left on Open_Files, writing nothing more and ignoring failures, then
// opens the standard channels afresh (which also forgets a close failure kept for the shutdown).
void Close_Every_Channel();

// Whether File is on Open_Files.
bool Is_On_Open_Files(const AFCB* File);

// For tests that open channels: each starts with the standard channels open and ends with
// whatever it left open (a failed test) closed.
class Channel_Fixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The same, with channels on files of the test's own, removed at the end.
class Channel_Files : public Channel_Fixture {
 protected:
  void TearDown() override;

  // A new file holding Content.
  std::string New_Path(const std::string& Content = "");
  // A channel on an open platform stream.
  static File_Type Open_On(std::FILE* Stream, File_Mode Mode = Out_File, bool Unbuffered = false);
  // Binary streams, so the file holds exactly the bytes written on every platform; text mode is
  // what the standard streams and the files opened by name show.
  File_Type Open_Out(const std::string& Path, File_Mode Mode = Out_File, const char* How = "w");
  // A stream whose descriptor has been closed under it: every write fails, and so does its close.
  File_Type Open_On_Closed_Descriptor(bool Unbuffered);

 private:
  std::vector<std::string> Paths;
};

}  // namespace orvane::testing
