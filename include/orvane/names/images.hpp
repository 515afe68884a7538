// Images of enumeration values, taken from a names string and a table of start indices.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

// The image of the literal at position Pos: Names from Starts[Pos] to Starts[Pos + 1] - 1, indices
// counting from 1; empty when the second start is not past the first. A position or start outside
// the tables raises Constraint_Error "a-tienio invalid data" instead of reading past them.
std::string_view Image_Enumeration_8(int Pos, std::string_view Names, std::span<const std::uint8_t> Starts);
std::string_view Image_Enumeration_16(int Pos, std::string_view Names, std::span<const std::uint16_t> Starts);
std::string_view Image_Enumeration_32(int Pos, std::string_view Names, std::span<const std::int32_t> Starts);

// "TRUE" or "FALSE".
std::string_view Image_Boolean(bool B);

}  // namespace orvane
