// The main procedure, its two enumerations, their set and text I/O instances.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sets/discrete_set.hpp"
#include "textio/enumeration_io.hpp"

namespace orvane {

enum class Fruit : std::uint8_t { Apple, Berry, Cherry, Plum, Peach, Apricot, Mango };
enum class Cars : std::uint8_t { GTO, LTD, Z240Z, XKE, RX7, Y740 };

// Upper-case images of the literals, concatenated, with the start of each (from 1) and one past
// the end.
inline constexpr std::string_view Fruit_Names = "APPLEBERRYCHERRYPLUMPEACHAPRICOTMANGO";
inline constexpr std::array<std::uint8_t, 8> Fruit_Starts = {1, 6, 11, 17, 21, 26, 33, 38};
inline constexpr std::string_view Cars_Names = "GTOLTDZ240ZXKERX7Y740";
inline constexpr std::array<std::uint8_t, 7> Cars_Starts = {1, 4, 7, 12, 15, 18, 22};

using FruitSet = Discrete_Set<Fruit, Fruit::Mango>;
using CarSet = Discrete_Set<Cars, Cars::Y740>;

extern Enumeration_IO<Fruit> Fruit_IO;
extern Enumeration_IO<Cars> Car_IO;
extern Enumeration_IO<bool> Boolean_IO;

// Builds a few sets and writes the four-line report to the current output.
void Orvane();

}  // namespace orvane
