// Type-independent halves of enumeration text I/O.
#pragma once

#include <span>
#include <string_view>

#include "textio/channel.hpp"

namespace orvane::Enumeration_Aux {


// Writes Image, lower-cased when Set is Lower_Case and it is not a quoted-character literal, then
// blanks up to Width. The image is never cut and never preceded by blanks.
void Put(File_Type File, std::string_view Image, Field Width, Type_Set Set);

// Fills To with Image (cased as above) and blanks. An image longer than To: Layout_Error
// "a-tienau:165", To unchanged.
void Puts(std::span<char> To, std::string_view Image, Type_Set Set);

}  // namespace Enumeration_Aux
