// The file layer's platform calls on Windows, through the C runtime's descriptors: files open in
// text mode, as the standard streams are, so a line mark is CR LF on disk.
// rand_s
#define _CRT_RAND_S
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/detail/platform_files.hpp"

namespace orvane::detail {

namespace {

int Open_Flags(File_Mode Mode, bool Create) {
  const Open_Request Request = Request_For(Mode, Create);
  // Not inherited by the programs this one starts.
  return _O_NOINHERIT | _O_TEXT | (Request.Read ? (Request.Write ? _O_RDWR : _O_RDONLY) : _O_WRONLY) |
         (Request.Create ? _O_CREAT : 0) | (Request.Truncate ? _O_TRUNC : 0) | (Request.Append ? _O_APPEND : 0);
}

bool Is_Directory_Path(const char* Path) {
  const DWORD Attributes = GetFileAttributesA(Path);
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The stream over an open descriptor; the descriptor is closed when no stream can be made.
std::FILE* Stream_On(int Descriptor, File_Mode Mode) {
  std::FILE* Stream = _fdopen(Descriptor, Stream_Mode(Mode));
  if (Stream == nullptr) _close(Descriptor);
  return Stream;
}

}  // namespace

std::FILE* Open_Path(const char* Path, File_Mode Mode, bool Create, Open_Failure& Failure) {
  // A directory is refused before it is opened: the runtime's error for it is the one for access.
  if (Is_Directory_Path(Path)) {
    Failure = Open_Failure::Is_Directory;
    return nullptr;
  }
  const int Descriptor = _open(Path, Open_Flags(Mode, Create), _S_IREAD | _S_IWRITE);
  if (Descriptor < 0) {
    Failure = Failure_Of(errno);
    return nullptr;
  }
  std::FILE* Stream = Stream_On(Descriptor, Mode);
  Failure = Stream == nullptr ? Open_Failure::Other : Open_Failure::None;
  return Stream;
}

std::FILE* Open_Temporary(File_Mode Mode, std::string& Path) {
  const char* Directory = std::getenv("TMPDIR");
  char System_Directory[MAX_PATH + 1];
  if (Directory == nullptr || *Directory == '\0') {
    const DWORD Length = GetTempPathA(sizeof System_Directory, System_Directory);
    if (Length == 0 || Length > MAX_PATH) return nullptr;
    Directory = System_Directory;
  }
  Path = Directory;
  if (Path.back() != '\\' && Path.back() != '/') Path += '/';
  Path += "orvane-";
  const std::size_t Stem = Path.size();
  // A name no file has: made with _O_EXCL, so a name taken meanwhile is tried again with another.
  constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    Path.resize(Stem);
    for (int K = 0; K < 6; ++K) {
      unsigned Random;
      if (rand_s(&Random) != 0) return nullptr;
      Path += Letters[Random % (sizeof Letters - 1)];
    }
    const int Descriptor = _open(Path.c_str(), Open_Flags(Mode, true) | _O_EXCL, _S_IREAD | _S_IWRITE);
    if (Descriptor < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* Stream = Stream_On(Descriptor, Mode);
    if (Stream == nullptr) DeleteFileA(Path.c_str());
    return Stream;
  }
  return nullptr;
}

// A fully qualified path ("d:\x", "d:/x", a UNC path) stays as it was given. Any other is resolved
// by the system's own rules: relative to the current directory, to the current drive ("\x") or to
// a drive's own directory ("d:x").
std::string Absolute_Path(const std::string& Path) {
  const auto Separator = [](char C) { return C == '\\' || C == '/'; };
  if ((Path.size() >= 3 && Path[1] == ':' && Separator(Path[2])) ||
      (Path.size() >= 2 && Separator(Path[0]) && Separator(Path[1])))
    return Path;
  const DWORD Size = GetFullPathNameA(Path.c_str(), 0, nullptr, nullptr);
  if (Size == 0) return Path;
  std::string Full(Size, '\0');
  const DWORD Length = GetFullPathNameA(Path.c_str(), Size, Full.data(), nullptr);
  if (Length == 0 || Length >= Size) return Path;
  Full.resize(Length);
  return Full;
}

bool Remove_Path(const char* Path) { return DeleteFileA(Path) != 0; }

bool Truncate_Stream(std::FILE* Stream) { return _chsize_s(_fileno(Stream), 0) == 0; }

// The flush comes first and on its own: Wine's runtime, unlike Windows', reports no failure of the
// flush fclose makes itself, and takes a read error met before for a failed close.
bool Close_Stream(std::FILE* Stream) {
  const bool Flushed = std::fflush(Stream) == 0;
  std::clearerr(Stream);
  return std::fclose(Stream) == 0 && Flushed;
}

// A disk file, as the system's own file type says; a pipe, a console or the NUL device is not.
bool Is_Regular_Stream(std::FILE* Stream) {
  const auto Handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(Stream)));
  return Handle != INVALID_HANDLE_VALUE && GetFileType(Handle) == FILE_TYPE_DISK;
}

}  // namespace orvane::detail
