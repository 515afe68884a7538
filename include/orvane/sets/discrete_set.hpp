// Sets over a discrete element type: a fixed array of truth values, one per possible element.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "orvane/core/exceptions.hpp"
#include "orvane/names/enumeration_key.hpp"

namespace orvane {

namespace detail {

// The last value of an enumeration declared with ORVANE_ENUMERATION or ORVANE_ENUMERATION_NAMES
// (<orvane/names/declared_enumeration.hpp>), from the declaration the macro records under its key.
template <class Element_Type>
constexpr Element_Type Declared_Last() {
  return static_cast<Element_Type>(Declaration_For<Element_Type>().Last_Given());
}

}  // namespace detail

// Element_Type's values are numbered 0 .. Last, in declaration order; Last may be left out for a
// declared enumeration. Every operation is a pure function of its operands and returns a new set.
template <class Element_Type, Element_Type Last = detail::Declared_Last<Element_Type>()>
class Discrete_Set {
  static constexpr long long Position(Element_Type E) { return static_cast<long long>(E); }
  static constexpr std::size_t Length = static_cast<std::size_t>(Position(Last)) + 1;

 public:
  static_assert(std::is_enum_v<Element_Type> || std::is_integral_v<Element_Type>);
  static_assert(Position(Last) >= 0);

  // Aligned and padded to whole 64-bit words, so the whole-set operations below take eight
  // components at a time: a component is a byte holding 0 or 1, and OR, AND and XOR with 1 of such
  // bytes are the truth-value operations. The padding is no component: it is never read unmasked.
  struct alignas(std::uint64_t) Set_Type {
    // Component I is true exactly when the element at position I is a member. A set declared
    // without an initial value is empty.
    bool Components[Length]{};

    friend constexpr bool operator==(const Set_Type& Left, const Set_Type& Right) {
      const Words L = Load(Left), R = Load(Right);
      for (std::size_t W = 0; W < Word_Count; ++W)
        if (((L.Of[W] ^ R.Of[W]) & Mask(W)) != 0) return false;
      return true;
    }

    // Union.
    friend constexpr Set_Type operator+(const Set_Type& Left, const Set_Type& Right) {
      const Words L = Load(Left), R = Load(Right);
      Words Result;
      for (std::size_t W = 0; W < Word_Count; ++W) Result.Of[W] = L.Of[W] | R.Of[W];
      return Store(Result);
    }
    // Left with Right added; an invalid element: Constraint_Error "discrete_set:22 invalid data".
    friend constexpr Set_Type operator+(const Set_Type& Left, Element_Type Right) {
      Words Result = Load(Left);
      if (!Is_Valid(Right)) Rcheck_06("discrete_set", 22);
      Result.Of[Index(Right) / 8] |= Bit(Index(Right));
      return Store(Result);
    }
    // Right with Left added; an invalid element: Constraint_Error "discrete_set:32 invalid data".
    friend constexpr Set_Type operator+(Element_Type Left, const Set_Type& Right) {
      Words Result = Load(Right);
      if (!Is_Valid(Left)) Rcheck_06("discrete_set", 32);
      Result.Of[Index(Left) / 8] |= Bit(Index(Left));
      return Store(Result);
    }
    // Intersection.
    friend constexpr Set_Type operator*(const Set_Type& Left, const Set_Type& Right) {
      const Words L = Load(Left), R = Load(Right);
      Words Result;
      for (std::size_t W = 0; W < Word_Count; ++W) Result.Of[W] = L.Of[W] & R.Of[W];
      return Store(Result);
    }
    // Difference: the members of Left that are in the complement of Right.
    friend constexpr Set_Type operator-(const Set_Type& Left, const Set_Type& Right) {
      const Words L = Load(Left), R = Load(Right);
      Words Complement, Result;
      for (std::size_t W = 0; W < Word_Count; ++W) Complement.Of[W] = R.Of[W] ^ Ones;
      for (std::size_t W = 0; W < Word_Count; ++W) Result.Of[W] = L.Of[W] & Complement.Of[W];
      return Store(Result);
    }
    // Left with Right removed; an invalid element: Constraint_Error "discrete_set:54 invalid data".
    friend constexpr Set_Type operator-(const Set_Type& Left, Element_Type Right) {
      Words Result = Load(Left);
      if (!Is_Valid(Right)) Rcheck_06("discrete_set", 54);
      Result.Of[Index(Right) / 8] &= ~Bit(Index(Right));
      return Store(Result);
    }
    // Subset.
    friend constexpr bool operator<=(const Set_Type& Left, const Set_Type& Right) {
      bool Is_A_Subset = false;
      if (Left - Right == Set_Type{}) Is_A_Subset = true;
      return Is_A_Subset;
    }
    // Proper subset.
    friend constexpr bool operator<(const Set_Type& Left, const Set_Type& Right) {
      if (Left == Right) return false;
      return Left <= Right;
    }
    // Superset and proper superset: the operands swapped.
    friend constexpr bool operator>=(const Set_Type& Left, const Set_Type& Right) { return Right <= Left; }
    friend constexpr bool operator>(const Set_Type& Left, const Set_Type& Right) { return Right < Left; }

   private:
    // Here rather than in Discrete_Set, so the operators above, friends of this class only, see them.
    friend class Discrete_Set;
    static constexpr bool Is_Valid(Element_Type E) { return Position(E) >= 0 && Position(E) <= Position(Last); }
    static constexpr std::size_t Index(Element_Type E) { return static_cast<std::size_t>(Position(E)); }

    using Word = std::uint64_t;
    static constexpr std::size_t Word_Count = (Length + 7) / 8;
    static constexpr Word Ones = 0x0101010101010101;  // a 1 in every byte

    // The components, eight to a word in memory order; bytes past Length hold anything.
    struct Words {
      Word Of[Word_Count];
    };

    // The bits of byte I % 8 of a word, in memory order.
    static constexpr unsigned Shift(std::size_t I) {
      const unsigned Byte = static_cast<unsigned>(I % 8);
      return 8 * (std::endian::native == std::endian::little ? Byte : 7 - Byte);
    }
    static constexpr Word Bit(std::size_t I) { return Word{1} << Shift(I); }
    // The bytes of word W that are components.
    static constexpr Word Mask(std::size_t W) {
      Word M = 0;
      for (std::size_t I = W * 8; I < Length && I < W * 8 + 8; ++I) M |= Word{0xFF} << Shift(I);
      return M;
    }

    static constexpr Words Load(const Set_Type& Set) {
      Words Result{};
      if (std::is_constant_evaluated()) {
        for (std::size_t I = 0; I < Length; ++I) Result.Of[I / 8] |= Word{Set.Components[I]} << Shift(I);
      } else {
        std::memcpy(Result.Of, &Set, sizeof Result.Of);
      }
      return Result;
    }
    static constexpr Set_Type Store(const Words& From) {
      Set_Type Result;
      if (std::is_constant_evaluated()) {
        for (std::size_t I = 0; I < Length; ++I) Result.Components[I] = (From.Of[I / 8] >> Shift(I)) & 1;
      } else {
        std::memcpy(&Result, From.Of, sizeof Result);
      }
      return Result;
    }
  };
  static_assert(sizeof(Set_Type) == (Length + 7) / 8 * 8 && std::is_trivially_copyable_v<Set_Type>);

  static constexpr Set_Type Empty_Set{};
  static constexpr Set_Type Universal_Set = [] {
    Set_Type Set;
    for (bool& Component : Set.Components) Component = true;
    return Set;
  }();

  // Whether Element is in Set. A value outside Element_Type is in no set.
  static constexpr bool Is_Member(const Set_Type& Set, Element_Type Element) {
    return Set_Type::Is_Valid(Element) && Set.Components[Set_Type::Index(Element)];
  }
};

}  // namespace orvane
