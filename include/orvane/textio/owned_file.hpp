// A channel with one owner, which closes it when the owner goes out of scope.
#pragma once

#include <cstdio>
#include <string_view>

#include "orvane/textio/channel.hpp"

namespace orvane {

class Owned_File;

// As for a File_Type handle (named_files.hpp, channel.hpp), with the same errors; the channel
// opened belongs to File. File must be empty: Status_Error "textio-channel: the handle is open
// already".
void Create(Owned_File& File, File_Mode Mode = Out_File, std::string_view Name = "", std::string_view Form = "");
void Open(Owned_File& File, File_Mode Mode, std::string_view Name, std::string_view Form = "");
void Open(Owned_File& File, File_Mode Mode, std::FILE* Stream, std::string_view Name = "",
          Shared_Status_Type Shared = Shared_Status_Type::No);
// As for a handle: File is empty afterwards whenever the channel was closed.
void Close(Owned_File& File);
void Delete(Owned_File& File);

// Holds at most one channel and closes it when it goes out of scope or is moved over. It converts
// to File_Type, so every operation that takes a channel takes it; the File_Type handle API stays
// the lower level. Move-only: one channel, one owner. Closing the channel by any handle, and the
// shutdown, leave the owner empty.
//
// The close at the end of the scope cannot raise. When it fails, the channel is taken off Open_Files
// all the same (its stream closed, a temporary file removed, the unfinished line given up if its
// line mark could not be written), and the first such failure is kept: Finalize raises it after it
// has closed every channel, with the failure's identity and the message
// `textio-owned_file: closing "NAME" failed: MESSAGE` (NAME shown as named_files.hpp says, MESSAGE
// the failure's own). A run under Run_Main thus ends with the report of a PROGRAM_ERROR with that
// message and exit status 1. A program that handles the failure itself calls Close first.
class Owned_File {
 public:
  Owned_File() = default;
  Owned_File(Owned_File&& Other) noexcept;
  Owned_File& operator=(Owned_File&& Other) noexcept;
  Owned_File(const Owned_File&) = delete;
  Owned_File& operator=(const Owned_File&) = delete;
  ~Owned_File();

  // The channel's handle; null when the owner is empty.
  operator File_Type() const noexcept { return Handle; }

  // Gives up the channel without closing it and returns its handle; the owner is empty afterwards.
  File_Type Disown() noexcept;

 private:
  friend void Create(Owned_File&, File_Mode, std::string_view, std::string_view);
  friend void Open(Owned_File&, File_Mode, std::string_view, std::string_view);
  friend void Open(Owned_File&, File_Mode, std::FILE*, std::string_view, Shared_Status_Type);
  friend void Close(Owned_File&);
  friend void Delete(Owned_File&);

  // The channel learns where its owner's handle is, so a close by another handle empties it.
  void Own() noexcept;
  void Close_Quietly() noexcept;

  File_Type Handle = nullptr;
};

}  // namespace orvane
