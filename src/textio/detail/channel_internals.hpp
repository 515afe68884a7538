// The file layer's own steps, shared by the units that open and close channels: making a channel,
// the parts of closing, a failure kept for the shutdown, and names as messages show them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string_view>

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/channel.hpp"

namespace orvane::detail {

// Refuses a handle that designates a channel: Status_Error "textio-channel: the handle is open
// already".
void Check_Not_Open(File_Type File);

// Makes a channel on Stream with the initial values of a new channel, puts it at the head of
// Open_Files and sets File. Path (empty for a stream the caller opened) is kept for Reset and Delete;
// Temporary: the file at Path is removed when the channel closes. No memory for the record:
// Storage_Error "textio-channel: out of memory", with File and Stream left as they are.
void Open_Channel(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name, std::string_view Path,
                  bool Temporary, Shared_Status_Type Shared);

// Each current channel that designates File becomes null.
void Forget_Current(File_Type File);

// The steps of Close after the line end: closes the stream (not a standard one, nor one shared with
// another open channel), removes a temporary file (failures ignored), unlinks the channel, releases
// it, and makes File and the owner's handle null. False when the stream close failed.
bool Release_Channel(File_Type& File);

// Keeps the first failure of a close that could not raise, for Finalize to raise.
void Defer_Close_Failure(Exception_Id Id, std::string_view Message);

// The name a message gives a channel: Name, or Path when Name is empty (a temporary file).
std::string_view Display_Name(File_Type File);

// A name as messages show it, so that it cannot look like more than a name: control characters
// become '?', and a name longer than 120 characters keeps its first and last characters around "...".
struct Shown_Name {
  static constexpr std::size_t Max = 120;
  char Text[Max];
  std::size_t Length = 0;
  std::string_view View() const { return {Text, Length}; }
};
Shown_Name Show_Name(std::string_view Name);

// Raises Id with the message Before, the shown name in double quotes, then After.
[[noreturn]] void Raise_With_Name(Exception_Id Id, std::string_view Before, std::string_view Name,
                                  std::string_view After = "");

// Joins Parts into Text, cut at its size; returns the text.
std::string_view Join(std::span<char> Text, std::initializer_list<std::string_view> Parts);

}  // namespace orvane::detail
