// Type-independent halves of enumeration text I/O.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "orvane/textio/channel.hpp"

namespace orvane::Enumeration_Aux {

// Writes Image, lower-cased when Set is Lower_Case and it is not a quoted-character literal, then
// blanks up to Width. The image is never cut and never preceded by blanks.
void Put(File_Type File, std::string_view Image, Field Width, Type_Set Set);

// Fills To with Image (cased as above) and blanks. An image longer than To: Layout_Error
// "a-tienau:165", To unchanged.
void Puts(std::span<char> To, std::string_view Image, Type_Set Set);

// Reads the text of one literal from File and returns how many characters it took, 0 when the
// first character after the blanks and marks begins no literal. An identifier (letters, digits,
// single underscores) is read to its end, stored upper-cased; a character literal is stored as
// read, one to three characters. Buf receives the first characters, as many as fit: a result
// greater than Buf's size means the literal did not fit, and no literal of a type of that width
// can be named by it. The character that ends the literal stays next to read, except the closing
// quote of a complete character literal. Raises what Load_Skip and the channel's reads raise,
// nothing else.
int Get_Enum_Lit(File_Type File, std::span<char> Buf);

// Finds the literal in From after its leading blanks: Start and Stop receive the indices in From
// of its first and last character. Nothing is copied or upper-cased. Errors: End_Error
// "a-tigeau:452" for a blank or empty From; Data_Error "a-tienau:210" (a quote ends From),
// "a-tienau:219" (a quote and a graphic character end From), "a-tienau:229" (any other unclosed
// character literal), "a-tienau:239" (no quote and no letter first).
void Scan_Enum_Lit(std::string_view From, std::size_t& Start, std::size_t& Stop);

}  // namespace orvane::Enumeration_Aux
