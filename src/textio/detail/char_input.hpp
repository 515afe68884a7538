// One-character reading below the read check, for the item readers, which check the channel once
// and then read many characters.
#pragma once

#include "orvane/textio/channel.hpp"

namespace orvane::detail {

// What Get does after its read check: passes a pending line mark, line marks and (on regular
// files) page marks, counts them and the character, and returns its code. End of the input:
// End_Error "a-textio:409".
int Get_Unchecked(File_Type File);

// Get_Unchecked until the character is neither space nor tab; returns it, consumed and counted.
int Get_Past_Blanks(File_Type File);

}  // namespace orvane::detail
