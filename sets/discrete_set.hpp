// Sets over a discrete element type: a fixed array of truth values, one per possible element.
#pragma once

#include <cstddef>
#include <type_traits>

#include "runtime/exceptions.hpp"

namespace orvane {

// Element_Type's values are numbered 0 .. Last, in declaration order. Every operation is a pure
// function of its operands and returns a new set.
template <class Element_Type, Element_Type Last>
class Discrete_Set {
  static constexpr long long Position(Element_Type E) { return static_cast<long long>(E); }
  static constexpr std::size_t Length = static_cast<std::size_t>(Position(Last)) + 1;

  static constexpr bool Is_Valid(Element_Type E) { return Position(E) >= 0 && Position(E) <= Position(Last); }
  static constexpr std::size_t Index(Element_Type E) { return static_cast<std::size_t>(Position(E)); }

 public:
  static_assert(std::is_enum_v<Element_Type> || std::is_integral_v<Element_Type>);
  static_assert(Position(Last) >= 0);

  struct Set_Type {
    // Component I is true exactly when the element at position I is a member. A set declared
    // without an initial value is empty.
    bool Components[Length]{};

    friend constexpr bool operator==(const Set_Type&, const Set_Type&) = default;

    // Union.
    friend constexpr Set_Type operator+(const Set_Type& Left, const Set_Type& Right) {
      Set_Type Result;
      for (std::size_t I = 0; I < Length; ++I) Result.Components[I] = Left.Components[I] || Right.Components[I];
      return Result;
    }
    // Left with Right added; an invalid element: Constraint_Error "discrete_set:22 invalid data".
    friend constexpr Set_Type operator+(const Set_Type& Left, Element_Type Right) {
      Set_Type Result = Left;
      if (!Is_Valid(Right)) Rcheck_06("discrete_set", 22);
      Result.Components[Index(Right)] = true;
      return Result;
    }
    // Right with Left added; an invalid element: Constraint_Error "discrete_set:32 invalid data".
    friend constexpr Set_Type operator+(Element_Type Left, const Set_Type& Right) {
      Set_Type Result = Right;
      if (!Is_Valid(Left)) Rcheck_06("discrete_set", 32);
      Result.Components[Index(Left)] = true;
      return Result;
    }
    // Intersection.
    friend constexpr Set_Type operator*(const Set_Type& Left, const Set_Type& Right) {
      Set_Type Result;
      for (std::size_t I = 0; I < Length; ++I) Result.Components[I] = Left.Components[I] && Right.Components[I];
      return Result;
    }
    // Difference: the members of Left that are not in Right.
    friend constexpr Set_Type operator-(const Set_Type& Left, const Set_Type& Right) {
      Set_Type Complement;
      for (std::size_t I = 0; I < Length; ++I) Complement.Components[I] = !Right.Components[I];
      Set_Type Result;
      for (std::size_t I = 0; I < Length; ++I) Result.Components[I] = Left.Components[I] && Complement.Components[I];
      return Result;
    }
    // Left with Right removed; an invalid element: Constraint_Error "discrete_set:54 invalid data".
    friend constexpr Set_Type operator-(const Set_Type& Left, Element_Type Right) {
      Set_Type Result = Left;
      if (!Is_Valid(Right)) Rcheck_06("discrete_set", 54);
      Result.Components[Index(Right)] = false;
      return Result;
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
  };

  static constexpr Set_Type Empty_Set{};
  static constexpr Set_Type Universal_Set = [] {
    Set_Type Set;
    for (bool& Component : Set.Components) Component = true;
    return Set;
  }();

  // Whether Element is in Set. A value outside Element_Type is in no set.
  static constexpr bool Is_Member(const Set_Type& Set, Element_Type Element) {
    return Is_Valid(Element) && Set.Components[Index(Element)];
  }
};

}  // namespace orvane
