// Item-level helpers shared by the text I/O templates.
#pragma once

#include <climits>
#include <cstddef>
#include <span>
#include <string_view>

#include "orvane/textio/channel.hpp"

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

// Takes Ch into a literal of which Ptr characters are already taken: Col + 1, and Ch is stored at
// index Ptr of Buf when Buf has room for it; returns Ptr + 1 (at most INT_MAX). So a literal longer
// than Buf is still read whole and counted whole, and Buf keeps its first characters; the caller
// compares the count with Buf's size to tell that the literal did not fit.
// Inline: it runs for every character of every literal read.
inline int Store_Char(File_Type File, int Ch, std::span<char> Buf, int Ptr) {
  Advance(File->Col);
  if (static_cast<std::size_t>(Ptr) < Buf.size()) {
    Buf[static_cast<std::size_t>(Ptr)] = static_cast<char>(Ch);
    return Ptr + 1;
  }
  return Ptr < INT_MAX ? Ptr + 1 : Ptr;
}

// The index of the first character of Str that is neither space nor tab. None: End_Error
// "a-tigeau:452".
std::size_t String_Skip(std::string_view Str);

// Pushes Ch back on the channel's stream, leaving the counters alone; EOF_Char() is ignored.
// Refused: Device_Error "a-tigeau:471".
void Ungetc(int Ch, File_Type File);

}  // namespace orvane::Generic_Aux
