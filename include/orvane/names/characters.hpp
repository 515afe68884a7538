// Latin-1 character tables used by enumeration input and output.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

using Character_Mapping = std::array<unsigned char, 256>;

// Flag bits of a Char_Map entry.
enum Character_Flags : unsigned char {
  Lower_Case_Letter = 1,
  Upper_Case_Letter = 2,
};

namespace detail {
constexpr bool In(int C, int First, int Last) { return C >= First && C <= Last; }

constexpr bool Is_Upper_Letter_Code(int C) { return In(C, 'A', 'Z') || In(C, 0xC0, 0xD6) || In(C, 0xD8, 0xDE); }

// 0xDF and 0xFF are lower-case letters with no upper-case form in Latin-1.
constexpr bool Is_Lower_Letter_Code(int C) { return In(C, 'a', 'z') || In(C, 0xDF, 0xF6) || In(C, 0xF8, 0xFF); }

constexpr Character_Mapping Make_Lower_Case_Map() {
  Character_Mapping Map{};
  for (int C = 0; C < 256; ++C) Map[C] = static_cast<unsigned char>(Is_Upper_Letter_Code(C) ? C + 0x20 : C);
  return Map;
}

constexpr Character_Mapping Make_Upper_Case_Map() {
  Character_Mapping Map{};
  for (int C = 0; C < 256; ++C) {
    const bool Has_Upper = Is_Lower_Letter_Code(C) && C != 0xDF && C != 0xFF;
    Map[C] = static_cast<unsigned char>(Has_Upper ? C - 0x20 : C);
  }
  return Map;
}

constexpr std::array<unsigned char, 256> Make_Char_Map() {
  std::array<unsigned char, 256> Map{};
  for (int C = 0; C < 256; ++C)
    Map[C] = static_cast<unsigned char>((Is_Lower_Letter_Code(C) ? Lower_Case_Letter : 0) |
                                        (Is_Upper_Letter_Code(C) ? Upper_Case_Letter : 0));
  return Map;
}
}  // namespace detail

// The class flags of each code.
inline constexpr std::array<unsigned char, 256> Char_Map = detail::Make_Char_Map();

// 'A'..'Z' and 0xC0..0xD6, 0xD8..0xDE to lower case; every other code to itself.
inline constexpr Character_Mapping Lower_Case_Map = detail::Make_Lower_Case_Map();

// 'a'..'z', 0xE0..0xF6 and 0xF8..0xFE to upper case; every other code to itself.
inline constexpr Character_Mapping Upper_Case_Map = detail::Make_Upper_Case_Map();

constexpr char To_Upper(char C) { return static_cast<char>(Upper_Case_Map[static_cast<unsigned char>(C)]); }

// The tests take a code as read from a channel: 0 .. 255, or the end-of-file value, which belongs to
// no class.
constexpr bool Is_Letter(int Ch) {
  return Ch >= 0 && Ch <= 255 && (Char_Map[Ch] & (Lower_Case_Letter | Upper_Case_Letter)) != 0;
}
constexpr bool Is_Digit(int Ch) { return Ch >= '0' && Ch <= '9'; }
// Graphic: may stand inside a character literal; 127 and the control codes may not.
constexpr bool Is_Graphic(int Ch) { return (Ch >= 32 && Ch <= 126) || (Ch >= 128 && Ch <= 255); }

}  // namespace orvane
