// What the file layer asks of the platform: opening, making, removing and emptying files, and
// whether a stream is on a regular file. One source per platform implements it; the rules they
// share are here.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

#include "orvane/textio/channel.hpp"

namespace orvane::detail {

// The C stream mode for a file opened for Mode: what both platforms hand to their fdopen.
constexpr const char* Stream_Mode(File_Mode Mode) {
  switch (Mode) {
    case In_File: return "r";
    case Inout_File: return "r+";
    case Out_File: return "w";
    case Append_File: return "a";
  }
  return "r";
}

// What opening a file for Mode asks of the system, on every platform.
struct Open_Request {
  bool Read;
  bool Write;
  bool Create;    // made when missing
  bool Truncate;  // emptied
  bool Append;    // every write at its end
};
constexpr Open_Request Request_For(File_Mode Mode, bool Create) {
  const bool Writes = Mode != In_File;
  // Emptying a file needs write access, so a created file is opened for writing even in In_File.
  if (Create) return {Mode == In_File || Mode == Inout_File, true, true, true, Mode == Append_File};
  return {Mode == In_File || Mode == Inout_File, Writes, false, Mode == Out_File, Mode == Append_File};
}

// Why a file could not be opened.
enum class Open_Failure : unsigned char {
  None,
  No_Such_File,   // the file, or a directory on its path, does not exist
  Bad_Name,       // the name cannot name a file: too long, a component that is no directory, a loop
  Is_Directory,   // the name is a directory
  No_Permission,  // access refused, or a read-only file system
  Other,          // anything else: no descriptor left, no space, a busy file
};

// The reason an open failed with Error (an errno value, which both platforms' runtimes set).
constexpr Open_Failure Failure_Of(int Error) {
  switch (Error) {
    case ENOENT: return Open_Failure::No_Such_File;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return Open_Failure::Bad_Name;
    case EISDIR: return Open_Failure::Is_Directory;
    case EACCES:
    case EPERM:
    case EROFS: return Open_Failure::No_Permission;
    default: return Open_Failure::Other;
  }
}

// Opens the file at Path (NUL-terminated) for Mode: In_File reads, Inout_File reads and writes,
// Out_File empties it and writes, Append_File writes at its end. With Create the file is made when
// missing and emptied in every mode. A directory is never opened. Null, with Failure set, when it
// cannot; Failure is None otherwise.
std::FILE* Open_Path(const char* Path, File_Mode Mode, bool Create, Open_Failure& Failure);

// Makes a new empty file, readable and writable by its owner only, in the directory TMPDIR names
// (when set and not empty) or else /tmp, and opens it for Mode. Path receives its name. Null when
// it cannot.
std::FILE* Open_Temporary(File_Mode Mode, std::string& Path);

// Path as an absolute path, which names the same file after the working directory changes: a
// relative path is taken from the working directory. Path as it is when the working directory
// cannot be found. Throws std::bad_alloc.
std::string Absolute_Path(const std::string& Path);

// Removes the file at Path; false when it cannot.
bool Remove_Path(const char* Path);

// Empties the file under Stream, whose buffer has been flushed; false when it cannot.
bool Truncate_Stream(std::FILE* Stream);

// Closes Stream, handing over what its buffer holds; false when that or the close fails. A read
// error met before is no failure of the close.
bool Close_Stream(std::FILE* Stream);

// Whether Stream's descriptor is a regular disk file.
bool Is_Regular_Stream(std::FILE* Stream);

}  // namespace orvane::detail
