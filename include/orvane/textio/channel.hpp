// The text channel record, the three standard channels, the list of open channels, opening,
// closing and the shutdown of the file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace orvane {

class Finalizable;

using Count = std::int32_t;           // 0 .. 2**31-1; 0 means unbounded for the lengths
using Positive_Count = std::int32_t;  // 1 .. 2**31-1

inline constexpr Count Count_Last = 0x7FFFFFFF;

// Adds By to a page, line or column counter. Counters stop at Count_Last rather than overflow: a
// line of 2**31 characters is possible, and nothing compares the counters with that bound.
constexpr void Advance(Count& Counter, long long By = 1) {
  Counter = By >= Count_Last - Counter ? Count_Last : static_cast<Count>(Counter + By);
}
using Field = int;  // an output width, 0 .. 255

enum File_Mode : std::uint8_t { In_File = 0, Inout_File = 1, Out_File = 2, Append_File = 3 };
enum class Shared_Status_Type : std::uint8_t { Yes = 0, No = 1, None = 2 };
enum Type_Set : std::uint8_t { Lower_Case, Upper_Case };

using Stream_Element_Offset = std::ptrdiff_t;

// The byte-stream root: reading and writing raw bytes.
class Root_Stream_Type {
 public:
  virtual void Read(std::span<std::byte> Item, Stream_Element_Offset& Last) = 0;
  virtual void Write(std::span<const std::byte> Item) = 0;

 protected:
  constexpr Root_Stream_Type() = default;
  ~Root_Stream_Type() = default;
};

// The control block common to every channel.
class AFCB : public Root_Stream_Type {
 public:
  std::FILE* Stream = nullptr;
  std::string_view Name;  // "*stdin", "*stdout", "*stderr" for the standard channels
  std::string_view Form;
  // The path the file was opened by, NUL-terminated (for a temporary file, the one made for it);
  // empty for the standard channels and for a channel on a stream the caller opened.
  std::string_view Path;
  File_Mode Mode = In_File;
  bool Is_Regular_File = false;    // the descriptor is a regular disk file: page marks are read
  bool Is_Temporary_File = false;  // the file at Path is removed when the channel is closed
  bool Is_System_File = false;     // closing never closes the stream nor releases the record
  bool Is_Text_File = false;
  Shared_Status_Type Shared_Status = Shared_Status_Type::None;
  char Access_Method = ' ';
  AFCB* Next = nullptr;  // away from the head of Open_Files
  AFCB* Prev = nullptr;  // towards it
  // Make_Unbuffered switched the stream's buffer off: output goes straight to its descriptor.
  bool Is_Unbuffered = false;

  // A new record of the channel's class, with its initial values, on the heap.
  virtual AFCB* AFCB_Allocate() = 0;
  // The class's own part of closing, run by Close before the stream is closed.
  virtual void AFCB_Close() = 0;
  // Releases a record made by AFCB_Allocate.
  virtual void AFCB_Free() = 0;

 protected:
  constexpr AFCB() = default;
  ~AFCB() = default;
};

class Text_AFCB;
// A handle on a text channel; null means no channel.
using File_Type = Text_AFCB*;

class Text_AFCB final : public AFCB {
 public:
  Count Page = 1;         // current page, from 1
  Count Line = 1;         // current line within the page, from 1
  Count Col = 1;          // column of the next character, from 1
  Count Line_Length = 0;  // 0: unbounded
  Count Page_Length = 0;  // 0: unbounded
  File_Type Self = nullptr;
  // The line mark ending the current line was taken from the stream by a look past it; the
  // counters have not moved for it yet.
  bool Before_LM = false;
  // The page mark right after that line mark was taken too; never set without Before_LM.
  bool Before_LM_PM = false;
  // The handle inside the Owned_File that holds the channel, if one does; closing the channel by
  // any handle makes it null, so the owner never closes a channel twice.
  File_Type* Owner = nullptr;

  constexpr Text_AFCB() = default;

  void Read(std::span<std::byte> Item, Stream_Element_Offset& Last) override;
  void Write(std::span<const std::byte> Item) override;
  AFCB* AFCB_Allocate() override;
  void AFCB_Close() override;
  void AFCB_Free() override;
};

extern File_Type Standard_In;
extern File_Type Standard_Out;
extern File_Type Standard_Err;
extern File_Type Current_In;
extern File_Type Current_Out;
extern File_Type Current_Err;
// Head of the doubly linked list of open channels.
extern AFCB* Open_Files;

namespace detail {
[[noreturn]] void Write_Status_Failed(File_Type File);
}  // namespace detail

// Null handle: Status_Error "s-fileio:187"; In_File: Mode_Error "s-fileio:189". Inline, as every
// character written makes it.
inline void Check_Write_Status(File_Type File) {
  if (File == nullptr || File->Mode == In_File) detail::Write_Status_Failed(File);
}

// Null handle: Status_Error "s-fileio:163".
void Check_File_Open(File_Type File);
// The channel's mode; null handle: Status_Error "s-fileio:664".
File_Mode Mode(File_Type File);
bool Is_Open(File_Type File);

void Chain_File(AFCB* File);
// Switches the stream's buffering off; from then on every write reaches the descriptor at once.
void Make_Unbuffered(AFCB* File);

// Opens a text channel on an open platform stream, which the channel then owns: closing the channel
// closes the stream, unless Shared is Yes and another open channel uses the same stream. Name is a
// label only (no Reset, no Delete). File already designates a channel: Status_Error
// "textio-channel: the handle is open already"; a null Stream: Use_Error "textio-channel: no
// stream to open". Either way File and Stream are left as they are.
void Open(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name = "",
          Shared_Status_Type Shared = Shared_Status_Type::No);

// Closes the channel and makes the handle null; a temporary file is removed, failures ignored.
// Null handle: Status_Error "s-fileio:163". The channel is closed whatever fails on the way: a
// failure to end the unfinished line (the Device_Error of the write) or of the platform stream's
// close (Device_Error "s-fileio:272") is raised once the channel is off Open_Files and the handle
// null; when both fail, the first.
void Close(File_Type& File);

// Closes every open channel from the head of Open_Files. An error leaves at once, with the rest still
// open, after removing the temporary files of the channels left open. Then, when an Owned_File
// failed to close its channel, that first failure is raised again.
void Finalize();

// After a hardware fault: the channels whose owner (an Owned_File) lies in [Low, High), stack that
// the fault left without running its clean-up, lose the owner without a write to it. They stay
// open, for the shutdown to close.
void Forget_Owners_Within(const void* Low, const void* High);

// Creates the three standard channels and makes them current; standard output and standard error
// become unbuffered. A failure an Owned_File kept for the shutdown is forgotten.
void Open_Standard_Channels();

// The file layer's object on the global clean-up list; its Finalize is Finalize above.
Finalizable& File_Layer_Cleanup();

}  // namespace orvane
