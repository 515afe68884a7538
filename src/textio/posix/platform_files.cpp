// The file layer's platform calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/detail/platform_files.hpp"

namespace orvane::detail {

namespace {

int Open_Flags(File_Mode Mode, bool Create) {
  const Open_Request Request = Request_For(Mode, Create);
  // Read with Write opens read-write, Read alone opens read-only, and anything else opens
  // write-only; descriptors close on exec and never become a controlling terminal.
  return O_CLOEXEC | O_NOCTTY | (Request.Read ? (Request.Write ? O_RDWR : O_RDONLY) : O_WRONLY) |
         (Request.Create ? O_CREAT : 0) | (Request.Truncate ? O_TRUNC : 0) | (Request.Append ? O_APPEND : 0);
}

// The stream over an open descriptor; the descriptor is closed when no stream can be made.
std::FILE* Stream_On(int Descriptor, File_Mode Mode) {
  std::FILE* Stream = fdopen(Descriptor, Stream_Mode(Mode));
  if (Stream == nullptr) close(Descriptor);
  return Stream;
}

}  // namespace

std::FILE* Open_Path(const char* Path, File_Mode Mode, bool Create, Open_Failure& Failure) {
  int Descriptor;
  do Descriptor = open(Path, Open_Flags(Mode, Create), 0666);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0) {
    Failure = Failure_Of(errno);
    return nullptr;
  }
  // A directory opens for reading, and a read of it fails only later.
  struct stat Status;
  // A failed fstat is passed over; only a confirmed directory is refused.
  if (fstat(Descriptor, &Status) == 0 && S_ISDIR(Status.st_mode)) {
    close(Descriptor);
    Failure = Open_Failure::Is_Directory;
    return nullptr;
  }
  std::FILE* Stream = Stream_On(Descriptor, Mode);
  // Stream_On has already closed the descriptor when this is null.
  Failure = Stream == nullptr ? Open_Failure::Other : Open_Failure::None;
  return Stream;
}

std::FILE* Open_Temporary(File_Mode Mode, std::string& Path) {
  const char* Directory = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkstemp then replaces the six Xs and creates the
  // file.
  Path = Directory != nullptr && *Directory != '\0' ? Directory : "/tmp";
  Path += "/orvane-XXXXXX";
  const int Descriptor = mkstemp(Path.data());
  if (Descriptor < 0) return nullptr;
  fcntl(Descriptor, F_SETFD, FD_CLOEXEC);
  std::FILE* Stream = Stream_On(Descriptor, Mode);
  // Without a stream the descriptor is already closed, so the created file is removed too.
  if (Stream == nullptr) unlink(Path.c_str());
  return Stream;
}

std::string Absolute_Path(const std::string& Path) {
  if (Path.empty() || Path.front() == '/') return Path;
  std::string Directory(256, '\0');
  // The buffer doubles on ERANGE, from 256 to 512 to 1024, until the directory fits.
  while (getcwd(Directory.data(), Directory.size()) == nullptr) {
    if (errno != ERANGE) return Path;  // removed, or not readable: nothing better to keep
    Directory.resize(Directory.size() * 2);
  }
  // Cuts the buffer back to the directory's length, up to its NUL.
  Directory.resize(std::char_traits<char>::length(Directory.c_str()));
  // The root "/" already ends in a separator; any other directory gets one.
  if (Directory.back() != '/') Directory += '/';
  return Directory + Path;
}

bool Remove_Path(const char* Path) { return unlink(Path) == 0; }

bool Truncate_Stream(std::FILE* Stream) { return ftruncate(fileno(Stream), 0) == 0; }

bool Close_Stream(std::FILE* Stream) { return std::fclose(Stream) == 0; }

bool Is_Regular_Stream(std::FILE* Stream) {
  struct stat Status;
  return fstat(fileno(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

}  // namespace orvane::detail
