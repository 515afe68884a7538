// Item-level helpers shared by the text I/O templates.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "textio/channel.hpp"

namespace orvane::Generic_Aux {

// Write check; then, on a bounded line: an item longer than the line is Layout_Error "a-tigeau:83"
// with nothing written, and an item that would not end on this line starts a new one.
void Check_On_One_Line(File_Type File, int Length);

// Keeps Text on one line, then writes it.
void Put_Item(File_Type File, std::string_view Text);

// Read check (Status_Error "s-fileio:174", Mode_Error "s-fileio:176"), then passes blanks (space,
// tab), line marks and page marks, and leaves the first other character as the next one to read,
// not counted in Col. End of the input first: End_Error "a-textio:409".
void Load_Skip(File_Type File);

// Takes Ch into a literal: Col + 1, then Ch goes after the Ptr characters already in Buf; returns
// the new count. A full buffer keeps its length and Ch replaces its last character, so a literal
// longer than Buf still ends in its own last character. An empty Buf stores nothing.
// Inline: it runs for every character of every literal read.
inline int Store_Char(File_Type File, int Ch, std::span<char> Buf, int Ptr) {
  Advance(File->Col);
  if (Buf.empty()) return Ptr;
  if (static_cast<std::size_t>(Ptr) < Buf.size()) ++Ptr;
  Buf[static_cast<std::size_t>(Ptr) - 1] = static_cast<char>(Ch);
  return Ptr;
}

// The index of the first character of Str that is neither space nor tab. None: End_Error
// "a-tigeau:452".
std::size_t String_Skip(std::string_view Str);

// Pushes Ch back on the channel's stream, leaving the counters alone; EOF_Char() is ignored.
// Refused: Device_Error "a-tigeau:471".
void Ungetc(int Ch, File_Type File);

}  // namespace orvane::Generic_Aux
