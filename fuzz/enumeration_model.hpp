// What reading an enumeration literal must give, written out from the reading rules for the fuzz
// targets to compare the instances with: character classes, upper-casing, and the three instances
// with their widths, images and messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"

namespace orvane::fuzzing {

constexpr int Quote = '\'';

inline bool Is_Letter(int C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= 0xC0 && C <= 0xFF && C != 0xD7 && C != 0xF7);
}
inline bool Is_Digit(int C) { return C >= '0' && C <= '9'; }
inline bool Is_Graphic(int C) { return (C >= 32 && C <= 126) || (C >= 128 && C <= 255); }
inline bool Is_Blank(int C) { return C == ' ' || C == '\t'; }

inline char Upper(char Ch) {
  const int C = static_cast<unsigned char>(Ch);
  if ((C >= 'a' && C <= 'z') || (C >= 0xE0 && C <= 0xFE && C != 0xF7)) return static_cast<char>(C - 0x20);
  return Ch;
}

// One instance as its reader sees it. Images[J] is the image of the value at position J; for the
// truth values position 0 is false.
struct Instance_Model {
  int Width;
  std::vector<std::string_view> Images;
  const char* Channel_Message;
  const char* String_Message;
};

inline const std::array<Instance_Model, 3>& Instances() {
  static const std::array<Instance_Model, 3> Table = {{
      {7,
       {"APPLE", "BERRY", "CHERRY", "PLUM", "PEACH", "APRICOT", "MANGO"},
       "a-tienio:59 instantiated at orvane:24",
       "a-tienio:86 instantiated at orvane:24"},
      {5,
       {"GTO", "LTD", "Z240Z", "XKE", "RX7", "Y740"},
       "a-tienio:59 instantiated at orvane:25",
       "a-tienio:86 instantiated at orvane:25"},
      {5, {"FALSE", "TRUE"}, "a-tienio:59 instantiated at orvane:26", "a-tienio:86 instantiated at orvane:26"},
  }};
  return Table;
}

// The position a literal's text names, or -1 when it names none (the conversion's
// Constraint_Error): spaces trimmed at both ends, upper-cased unless it begins with a quote, then
// compared whole with each image.
inline int Position_Named(const Instance_Model& I, std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  if (Text.empty()) return -1;
  std::string Name(Text);
  if (Name.front() != Quote)
    for (char& C : Name) C = Upper(C);
  for (std::size_t J = 0; J < I.Images.size(); ++J)
    if (Name == I.Images[J]) return static_cast<int>(J);
  return -1;
}

}  // namespace orvane::fuzzing
