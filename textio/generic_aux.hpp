// Item-level helpers shared by the text I/O templates.
#pragma once

#include <string_view>

#include "textio/channel.hpp"

namespace orvane::Generic_Aux {


// Write check; then, on a bounded line: an item longer than the line is Layout_Error "a-tigeau:83"
// with nothing written, and an item that would not end on this line starts a new one.
void Check_On_One_Line(File_Type File, int Length);

// Keeps Text on one line, then writes it.
void Put_Item(File_Type File, std::string_view Text);

}  // namespace Generic_Aux
