// {fmt} for declared enumerations: `fmt::format("{:>8}", Colour::Red)` gives "     RED". Opt-in:
// only a program that includes this header needs {fmt} (Debian: libfmt-dev); nothing else in the
// library includes it.
#pragma once

#include <string_view>

#include <fmt/format.h>

#include "orvane/names/declared_enumeration.hpp"

// The image in upper case, as Put writes it by default, formatted as a string: fill, alignment
// (left by default), width and precision apply as they do to a string.
template <orvane::Declared_Enumeration Enum>
struct fmt::formatter<Enum, char> : fmt::formatter<fmt::string_view, char> {
  template <class Context>
  auto format(Enum Item, Context& Ctx) const -> decltype(Ctx.out()) {
    const std::string_view Image = orvane::Enumeration_Tables<Enum>::Image(Item);
    return fmt::formatter<fmt::string_view, char>::format(fmt::string_view(Image.data(), Image.size()), Ctx);
  }
};
