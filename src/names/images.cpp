/*
 * Returns the name at position Pos from Names, where Starts holds one-based start offsets and
 * entry Pos+1 is one past that name's end. With Names "REDGREEN" and Starts {1, 4, 9}, Pos 1 gives
 * First 4 and Next 9, so the result is substr(3, 5), "GREEN". The three public wrappers differ
 * only in the width of a Starts entry.
 */
#include "orvane/names/images.hpp"

#include "orvane/core/exceptions.hpp"

namespace orvane {

namespace {

template <class Entry>
std::string_view Image_Enumeration(int Pos, std::string_view Names, std::span<const Entry> Starts) {
  if (Pos < 0 || static_cast<std::size_t>(Pos) + 1 >= Starts.size()) Rcheck_06("a-tienio", 0);
  const long long First = Starts[Pos];
  const long long Next = Starts[Pos + 1];
  // An empty slot gives an empty view, without the range check on First.
  if (Next <= First) return {};
  if (First < 1 || Next - 1 > static_cast<long long>(Names.size())) Rcheck_06("a-tienio", 0);
  return Names.substr(static_cast<std::size_t>(First - 1), static_cast<std::size_t>(Next - First));
}

}  // namespace

std::string_view Image_Enumeration_8(int Pos, std::string_view Names, std::span<const std::uint8_t> Starts) {
  return Image_Enumeration(Pos, Names, Starts);
}

std::string_view Image_Enumeration_16(int Pos, std::string_view Names, std::span<const std::uint16_t> Starts) {
  return Image_Enumeration(Pos, Names, Starts);
}

std::string_view Image_Enumeration_32(int Pos, std::string_view Names, std::span<const std::int32_t> Starts) {
  return Image_Enumeration(Pos, Names, Starts);
}

std::string_view Image_Boolean(bool B) { return B ? "TRUE" : "FALSE"; }

}  // namespace orvane
