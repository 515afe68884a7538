// Shared by the fuzz targets: failing loudly, text channels over real regular files and pipes that
// hold the fuzz bytes, and an output channel over a file in memory.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/channel.hpp"
#include "orvane/textio/output.hpp"

// A broken expectation ends the run with a message; libFuzzer keeps the input that did it.
#define FUZZ_CHECK(Condition)                                                  \
  do {                                                                         \
    if (!(Condition)) ::orvane::fuzzing::Fail(__FILE__, __LINE__, #Condition); \
  } while (false)

namespace orvane::fuzzing {

[[noreturn]] inline void Fail(const char* File, int Line, const char* What) {
  std::fprintf(stderr, "%s:%d: expectation failed: %s\n", File, Line, What);
  std::abort();
}

// An operation's outcome as text: what it gave, or the identity and message it raised.
inline std::string Raised(const Exception_Occurrence& X) {
  return "raised " + std::string(Exception_Name(X)) + " : " + std::string(Exception_Message(X));
}
inline std::string Raised(Exception_Id Id, const char* Message) {
  return "raised " + std::string(Exception_Name(Id)) + " : " + Message;
}

// A platform stream reading exactly Bytes: a regular file in memory, or a pipe whose writer has
// written them all and gone. The file is a memfd rather than a file on disk: it is a regular file
// to fstat all the same, and costs no file system work per input.
inline std::FILE* Stream_Holding(std::span<const std::uint8_t> Bytes, bool Regular) {
  if (Regular) {
    const int Fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    FUZZ_CHECK(Fd >= 0);
    FUZZ_CHECK(write(Fd, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size()));
    FUZZ_CHECK(lseek(Fd, 0, SEEK_SET) == 0);
    std::FILE* Stream = fdopen(Fd, "r");
    FUZZ_CHECK(Stream != nullptr);
    return Stream;
  }
  int Ends[2];
  FUZZ_CHECK(pipe(Ends) == 0);
  // A pipe holds 64 KiB before a writer blocks; the targets cut their inputs well below that.
  FUZZ_CHECK(Bytes.size() < 65536);
  FUZZ_CHECK(write(Ends[1], Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size()));
  close(Ends[1]);
  std::FILE* Stream = fdopen(Ends[0], "r");
  FUZZ_CHECK(Stream != nullptr);
  return Stream;
}

// An input channel open on such a stream for the lifetime of the object, reading through a buffer
// of Buffer_Size bytes (at most 4096).
class Input_Channel {
 public:
  Input_Channel(std::span<const std::uint8_t> Bytes, bool Regular, std::size_t Buffer_Size = 4096) {
    std::FILE* Stream = Stream_Holding(Bytes, Regular);
    // A buffer of its own spares the stream the fstat and the allocation of its first read.
    FUZZ_CHECK(Buffer_Size <= sizeof Buffer && std::setvbuf(Stream, Buffer, _IOFBF, Buffer_Size) == 0);
    Open(File, In_File, Stream, Regular ? "fuzz-file" : "fuzz-pipe");
    FUZZ_CHECK(File->Is_Regular_File == Regular);
  }
  ~Input_Channel() {
    if (File != nullptr) Close(File);
  }
  Input_Channel(const Input_Channel&) = delete;
  Input_Channel& operator=(const Input_Channel&) = delete;

  File_Type File = nullptr;

 private:
  char Buffer[4096];
};

// An output channel on a file in memory, writing through a buffer of Buffer_Size bytes (at most
// 4096), fully or line-buffered.
class Output_Channel {
 public:
  Output_Channel(std::size_t Buffer_Size, bool Line_Buffered) {
    Descriptor = memfd_create("fuzz-output", MFD_CLOEXEC);
    FUZZ_CHECK(Descriptor >= 0);
    // The channel owns the stream; the descriptor stays open here to read what was written.
    std::FILE* Stream = fdopen(dup(Descriptor), "w");
    FUZZ_CHECK(Stream != nullptr);
    FUZZ_CHECK(Buffer_Size <= sizeof Buffer &&
               std::setvbuf(Stream, Buffer, Line_Buffered ? _IOLBF : _IOFBF, Buffer_Size) == 0);
    Open(File, Out_File, Stream, "fuzz-output");
  }
  ~Output_Channel() {
    if (File != nullptr) {
      File->Mode = Append_File;  // an untouched Out_File would get an empty line at the close
      Close(File);
    }
    close(Descriptor);
  }
  Output_Channel(const Output_Channel&) = delete;
  Output_Channel& operator=(const Output_Channel&) = delete;

  // What the channel has written, its buffer flushed.
  std::string Written() {
    Flush(File);
    std::string Bytes(static_cast<std::size_t>(lseek(Descriptor, 0, SEEK_END)), '\0');
    FUZZ_CHECK(pread(Descriptor, Bytes.data(), Bytes.size(), 0) == static_cast<ssize_t>(Bytes.size()));
    return Bytes;
  }

  File_Type File = nullptr;

 private:
  int Descriptor = -1;
  char Buffer[4096];
};

}  // namespace orvane::fuzzing
