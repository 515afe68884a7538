// Conversions from the text of an enumeration literal to its value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orvane {

// Trims the spaces (code 32 only) at both ends of S and upper-cases what is left, in place, unless
// it begins with a quote. First and Last receive the indices in S of the trimmed text's first and
// last character. Empty or all spaces: Constraint_Error "s-valuti:59 explicit raise".
void Normalize_String(std::span<char> S, std::size_t& First, std::size_t& Last);

// The position, 0 .. Num, of the literal named by Text: Text trimmed as by Normalize_String and
// compared with each image of Names in turn (the image at J runs from Starts[J] to Starts[J + 1] - 1,
// counting from 1), so identifiers match in any letter case. Text is not changed. No match:
// Constraint_Error "s-valenu:75 explicit raise" (":114" for the 16-bit table, ":153" for the 32-bit
// one). A table that lacks an entry for a position up to Num, or a start outside Names:
// Constraint_Error "s-valenu invalid data".
int Value_Enumeration_8(std::string_view Names, std::span<const std::uint8_t> Starts, int Num,
                        std::string_view Text);
int Value_Enumeration_16(std::string_view Names, std::span<const std::uint16_t> Starts, int Num,
                         std::string_view Text);
int Value_Enumeration_32(std::string_view Names, std::span<const std::int32_t> Starts, int Num,
                         std::string_view Text);

// The same lookups without an error for a text that names nothing: the position, or none when
// Text is empty, all spaces, or no image. For readers that turn "names nothing" into an error of
// their own, which they can then raise once. An inconsistent table still raises as above.
std::optional<int> Find_Enumeration_8(std::string_view Names, std::span<const std::uint8_t> Starts, int Num,
                                      std::string_view Text);
std::optional<int> Find_Enumeration_16(std::string_view Names, std::span<const std::uint16_t> Starts, int Num,
                                       std::string_view Text);
std::optional<int> Find_Enumeration_32(std::string_view Names, std::span<const std::int32_t> Starts, int Num,
                                       std::string_view Text);

// True for "TRUE", false for "FALSE", after trimming and upper-casing as above; anything else:
// Constraint_Error "s-valboo:57 explicit raise" (or Normalize_String's error).
bool Value_Boolean(std::string_view Text);

// The same without an error: none for anything but "TRUE" and "FALSE".
std::optional<bool> Find_Boolean(std::string_view Text);

}  // namespace orvane
