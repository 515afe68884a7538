// The main procedure, its two enumerations, their set and text I/O instances.
#pragma once

#include <string_view>

#include "orvane/names/declared_enumeration.hpp"
#include "orvane/sets/discrete_set.hpp"
#include "orvane/textio/enumeration_io.hpp"

namespace orvane {

ORVANE_ENUMERATION(Fruit, Apple, Berry, Cherry, Plum, Peach, Apricot, Mango);
ORVANE_ENUMERATION(Cars, GTO, LTD, Z240Z, XKE, RX7, Y740);

// The name tables the compiler built: the upper-case images, concatenated, with the start of each
// (from 1) and one past the end.
inline constexpr std::string_view Fruit_Names = Enumeration_Tables<Fruit>::Names;
inline constexpr const auto& Fruit_Starts = Enumeration_Tables<Fruit>::Starts;
inline constexpr std::string_view Cars_Names = Enumeration_Tables<Cars>::Names;
inline constexpr const auto& Cars_Starts = Enumeration_Tables<Cars>::Starts;

using FruitSet = Discrete_Set<Fruit>;
using CarSet = Discrete_Set<Cars>;

extern Enumeration_IO<Fruit> Fruit_IO;
extern Enumeration_IO<Cars> Car_IO;
extern Enumeration_IO<bool> Boolean_IO;

// Builds a few sets and writes the four-line report to the current output.
void Orvane();

}  // namespace orvane
