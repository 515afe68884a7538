// A hash index over an enumeration's name table, built at compile time, so finding the literal a
// text names costs the same for seven literals as for thousands.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "orvane/core/exceptions.hpp"
#include "orvane/names/characters.hpp"

namespace orvane {

namespace detail {

// Each code to itself.
inline constexpr Character_Mapping Same_Map = [] {
  Character_Mapping Map{};
  for (int C = 0; C < 256; ++C) Map[C] = static_cast<unsigned char>(C);
  return Map;
}();

// A hash of Text as the lookups compare it: upper-cased when Fold, as written otherwise (FNV-1a).
constexpr std::uint32_t Literal_Hash(std::string_view Text, bool Fold) {
  const unsigned char* const Map = Fold ? Upper_Case_Map.data() : Same_Map.data();
  std::uint32_t Hash = 2166136261u;
  // A plain pointer loop: cheap for a compiler that bounds the work of a constant expression.
  for (const char *At = Text.data(), *const End = At + Text.size(); At != End; ++At)
    Hash = (Hash ^ Map[static_cast<unsigned char>(*At)]) * 16777619u;
  return Hash;
}

// Whether Literal, upper-cased when Fold, is Name byte for byte; the sizes are equal.
constexpr bool Same_Literal(std::string_view Literal, bool Fold, std::string_view Name) {
  const unsigned char* const Map = Fold ? Upper_Case_Map.data() : Same_Map.data();
  const char* In = Name.data();
  for (const char *At = Literal.data(), *const End = At + Literal.size(); At != End; ++At, ++In)
    if (static_cast<char>(Map[static_cast<unsigned char>(*At)]) != *In) return false;
  return true;
}

}  // namespace detail

// An index over the Count literals of a name table as Find_Enumeration_8/16/32 read it: Names, the
// images one after another, and Starts, Count + 1 starts counting from 1 (Start is the entry type).
// The index refers to both tables, which must outlive it; made in a constant expression, it needs
// no heap and no start-up code. An open-addressing table with at least two slots a literal, each
// with a few bits of its image's hash, so a lookup hashes the text once and compares it with
// about one image, whatever Count is.
template <class Start, std::size_t Count>
class Enumeration_Index {
 public:
  // Indexes the tables. An empty image (a start not past the one before) names nothing and is left
  // out. A start outside Names: Constraint_Error "s-valenu invalid data", which in a constant
  // expression makes the declaration fail to compile.
  constexpr Enumeration_Index(std::string_view Names, std::span<const Start, Count + 1> Starts)
      : Names(Names), Starts(Starts) {
    // Plain pointers: a compiler bounds the work of a constant expression, and a type of
    // thousands of literals should stay well within that bound.
    const Start* const Start_Of = Starts.data();
    Slot* const Slot_At = Slots.data();
    for (std::size_t J = 0; J < Count; ++J) {
      const long long First = Start_Of[J], Next = Start_Of[J + 1];
      if (Next <= First) continue;
      if (First < 1 || Next - 1 > static_cast<long long>(Names.size())) Rcheck_06("s-valenu", 0);
      const std::string_view Image(Names.data() + (First - 1), static_cast<std::size_t>(Next - First));
      if (Image.size() > Longest) Longest = Image.size();
      const std::uint32_t Hash = detail::Literal_Hash(Image, Image.front() != '\'');
      std::size_t S = Slot_Of(Hash);
      for (; Slot_At[S].Entry != 0; S = (S + 1) % Slot_Count) {
        if (Slot_At[S].Tag != Tag_Of(Hash)) continue;
        const std::size_t Other = Slot_At[S].Entry - 1u;
        const std::size_t Other_First = Start_Of[Other], Other_Next = Start_Of[Other + 1];
        if (Other_Next - Other_First == Image.size() &&
            detail::Same_Literal(Image, false, std::string_view(Names.data() + (Other_First - 1), Image.size())))
          break;
      }
      if (Slot_At[S].Entry == 0) {
        Slot_At[S] = Slot{static_cast<Position>(J + 1), Tag_Of(Hash)};
      } else if (First_Repeat < 0) {
        First_Repeat = static_cast<long long>(J);
      }
    }
  }

  // The position of the literal Text names, or none: the same answer as Find_Enumeration_8/16/32
  // on the same tables. Text is trimmed of spaces (code 32) at both ends; an identifier matches in
  // any letter case, a text that begins with a quote only as written. Empty or all spaces: none.
  constexpr std::optional<int> Find(std::string_view Text) const {
    // The readers hand over text with no blank at either end: the quick test spares them the trim.
    if (Text.empty() || Text.front() == ' ' || Text.back() == ' ') {
      const std::size_t First = Text.find_first_not_of(' ');
      if (First == std::string_view::npos) return std::nullopt;
      Text = Text.substr(First, Text.find_last_not_of(' ') - First + 1);
    }
    // Nothing longer than the longest image names a literal, and it is not worth hashing.
    if (Text.size() > Longest) return std::nullopt;
    const bool Fold = Text.front() != '\'';
    const std::uint32_t Hash = detail::Literal_Hash(Text, Fold);
    for (std::size_t S = Slot_Of(Hash);; S = (S + 1) % Slot_Count) {
      const Slot Here = Slots[S];
      if (Here.Entry == 0) return std::nullopt;  // there is always an empty slot: the search ends
      if (Here.Tag != Tag_Of(Hash)) continue;    // another name, told without reading it
      const std::size_t Entry = Here.Entry;
      const std::size_t First = Starts[Entry - 1], Next = Starts[Entry];
      if (Next - First == Text.size() &&
          detail::Same_Literal(Text, Fold, std::string_view(Names.data() + (First - 1), Text.size())))
        return static_cast<int>(Entry - 1);
    }
  }

  // The position of the first literal whose image an earlier literal has already, or -1.
  constexpr long long Repeated() const { return First_Repeat; }

 private:
  static constexpr std::size_t Slot_Count = std::bit_ceil(Count * 2 < 8 ? std::size_t{8} : Count * 2);
  static constexpr int Slot_Bits = std::countr_zero(Slot_Count);
  // A slot holds a position plus 1 (0: an empty slot) and 16 bits of its image's hash.
  using Position = std::conditional_t < Count<0xFFFF, std::uint16_t, std::uint32_t>;
  struct Slot {
    Position Entry;
    std::uint16_t Tag;
  };
  static constexpr std::uint16_t Tag_Of(std::uint32_t Hash) { return static_cast<std::uint16_t>(Hash); }

  // The top bits of the hash times 2**32 / golden ratio: they depend on every bit of the hash, where
  // FNV-1a's own top bits change little between names that differ in their last character.
  static constexpr std::size_t Slot_Of(std::uint32_t Hash) {
    return static_cast<std::uint32_t>(Hash * 0x9E3779B1u) >> (32 - Slot_Bits);
  }

  std::string_view Names;
  std::span<const Start, Count + 1> Starts;
  std::array<Slot, Slot_Count> Slots{};
  std::size_t Longest = 0;
  long long First_Repeat = -1;
};

}  // namespace orvane
