// Where the library finds what ORVANE_ENUMERATION and ORVANE_ENUMERATION_NAMES declared for a
// type: keyed by the type alone, so the declaration may stand in any namespace, not only the
// enum's own (a class's member enum is named from outside the class).
#pragma once

#include <type_traits>

namespace orvane::detail {

// Declaration_Of(Declaration_Key<Enum>{}) is the declaration of Enum, found by argument-dependent
// lookup on the key. It is only declared here; a Declaration_Record defines it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-template-friend"  // one plain function for each key, by design
#endif
template <class Enum>
struct Declaration_Key {
  friend constexpr auto Declaration_Of(Declaration_Key);
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Made complete once by each declaration: that defines Declaration_Of for Enum, which returns
// what Declaration returns. A second declaration of the same type defines it again and is refused.
template <class Enum, auto Declaration>
struct Declaration_Record {
  friend constexpr auto Declaration_Of(Declaration_Key<Enum>) { return Declaration(Enum{}); }
};

// Whether Enum has a declaration.
template <class Enum>
concept Has_Declaration = std::is_enum_v<Enum> && requires {
  Declaration_Of(Declaration_Key<Enum>{});
};

// The declaration of Enum.
template <class Enum>
constexpr auto Declaration_For() {
  return Declaration_Of(Declaration_Key<Enum>{});
}

// A type to look up the stream operators of Enum by, in <orvane/iostream.hpp>: the operators each
// declaration leaves beside its type exist only where that header is included.
template <class Enum>
struct Stream_Tag {};

}  // namespace orvane::detail
