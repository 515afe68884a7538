// Latin-1 character tables used by enumeration input and output.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

using Character_Mapping = std::array<unsigned char, 256>;

namespace detail {
constexpr Character_Mapping Make_Lower_Case_Map() {
  Character_Mapping Map{};
  for (int C = 0; C < 256; ++C) {
    const bool Upper = (C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7);
    Map[C] = static_cast<unsigned char>(Upper ? C + 0x20 : C);
  }
  return Map;
}
}  // namespace detail

// 'A'..'Z' and 0xC0..0xD6, 0xD8..0xDE to lower case; every other code to itself.
inline constexpr Character_Mapping Lower_Case_Map = detail::Make_Lower_Case_Map();

}  // namespace orvane
