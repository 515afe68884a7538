// The set template over the driver's two enumerations: the algebra, the subset comparisons, the
// element check and the fixed, heap-free representation.
#include "sets/discrete_set.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/orvane.hpp"
#include "support/occurrence.hpp"

namespace {

using namespace orvane;

template <class Set>
struct Traits;
template <>
struct Traits<FruitSet> {
  using Element = Fruit;
  static constexpr int Size = 7;
};
template <>
struct Traits<CarSet> {
  using Element = Cars;
  static constexpr int Size = 6;
};

// A set is its array of truth values, in at most one machine word: no count, no pointer.
static_assert(std::size(FruitSet::Set_Type{}.Components) == 7 && sizeof(FruitSet::Set_Type) <= 8);
static_assert(std::size(CarSet::Set_Type{}.Components) == 6 && sizeof(CarSet::Set_Type) <= 8);
static_assert(std::is_trivially_copyable_v<FruitSet::Set_Type>);
static_assert(std::is_trivially_copyable_v<CarSet::Set_Type>);
static_assert(std::is_trivially_destructible_v<FruitSet::Set_Type>);
// Constant sets and valid operations need nothing at run time.
static_assert(FruitSet::Is_Member(FruitSet::Empty_Set + Fruit::Mango, Fruit::Mango));
static_assert(!FruitSet::Is_Member(FruitSet::Universal_Set - Fruit::Apple, Fruit::Apple));
static_assert(CarSet::Empty_Set < CarSet::Universal_Set);

template <class Set>
class Discrete_Set_Test : public ::testing::Test {
 protected:
  using Element = typename Traits<Set>::Element;
  using Set_Type = typename Set::Set_Type;
  static constexpr int Size = Traits<Set>::Size;
  static constexpr unsigned All = (1u << Size) - 1;

  static Element At(int Position) { return static_cast<Element>(Position); }

  // Built and read through the array itself, so the operations under test check each other only
  // where a case says so.
  static Set_Type Make(unsigned Mask) {
    Set_Type S;
    for (int I = 0; I < Size; ++I) S.Components[I] = (Mask >> I) & 1u;
    return S;
  }
  static unsigned Mask_Of(const Set_Type& S) {
    unsigned Mask = 0;
    for (int I = 0; I < Size; ++I) Mask |= static_cast<unsigned>(S.Components[I]) << I;
    return Mask;
  }
  // Values outside the enumeration, made on its fixed underlying type.
  static std::vector<Element> Invalid_Elements() {
    using Raw = std::underlying_type_t<Element>;
    return {static_cast<Element>(static_cast<Raw>(Size)), static_cast<Element>(static_cast<Raw>(Size + 1)),
            static_cast<Element>(static_cast<Raw>(255))};
  }
};

using Set_Types = ::testing::Types<FruitSet, CarSet>;
TYPED_TEST_SUITE(Discrete_Set_Test, Set_Types);

TYPED_TEST(Discrete_Set_Test, ConstantsAndAnUnassignedSet) {
  EXPECT_EQ(this->Mask_Of(TypeParam::Empty_Set), 0u);
  EXPECT_EQ(this->Mask_Of(TypeParam::Universal_Set), this->All);
  typename TypeParam::Set_Type Unassigned;  // the driver's SetD: reads as the empty set
  EXPECT_EQ(Unassigned, TypeParam::Empty_Set);
}

TYPED_TEST(Discrete_Set_Test, MembershipReadsTheComponent) {
  const auto S = this->Make(0b100101);
  for (int I = 0; I < this->Size; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(TypeParam::Is_Member(S, this->At(I)), I == 0 || I == 2 || I == 5);
    EXPECT_TRUE(TypeParam::Is_Member(TypeParam::Universal_Set, this->At(I)));
    EXPECT_FALSE(TypeParam::Is_Member(TypeParam::Empty_Set, this->At(I)));
  }
  // A value outside the type is in no set (rather than a read past the array).
  for (auto E : this->Invalid_Elements()) EXPECT_FALSE(TypeParam::Is_Member(TypeParam::Universal_Set, E));
}

TYPED_TEST(Discrete_Set_Test, UnionIntersectionDifferenceAndComparisons) {
  const unsigned U = this->All;
  const unsigned Top = 1u << (this->Size - 1);  // the last position
  struct Case {
    unsigned Left, Right, Union, Intersection, Difference;
    bool Subset, Proper_Subset, Superset, Proper_Superset;
  };
  const Case Cases[] = {
      {0, 0, 0, 0, 0, true, false, true, false},
      {U, U, U, U, 0, true, false, true, false},
      {0, U, U, 0, 0, true, true, false, false},
      {U, 0, U, 0, U, false, false, true, true},
      {0, 0b0101, 0b0101, 0, 0, true, true, false, false},
      {0b0101, 0b0101, 0b0101, 0b0101, 0, true, false, true, false},
      {0b0101, 0, 0b0101, 0, 0b0101, false, false, true, true},
      {0b0101, U, U, 0b0101, 0, true, true, false, false},
      {U, 0b0101, U, 0b0101, U & ~0b0101u, false, false, true, true},
      {0b0010, 0b0110, 0b0110, 0b0010, 0, true, true, false, false},
      {0b0110, 0b0010, 0b0110, 0b0010, 0b0100, false, false, true, true},
      // Neither contains the other.
      {0b0011, 0b0110, 0b0111, 0b0010, 0b0001, false, false, false, false},
      {Top, U & ~Top, U, 0, Top, false, false, false, false},
      {Top | 1u, Top, Top | 1u, Top, 1u, false, false, true, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "Left " << C.Left << ", Right " << C.Right);
    const auto Left = this->Make(C.Left);
    const auto Right = this->Make(C.Right);
    EXPECT_EQ(this->Mask_Of(Left + Right), C.Union);
    EXPECT_EQ(this->Mask_Of(Left * Right), C.Intersection);
    EXPECT_EQ(this->Mask_Of(Left - Right), C.Difference);
    EXPECT_EQ(Left <= Right, C.Subset);
    EXPECT_EQ(Left < Right, C.Proper_Subset);
    EXPECT_EQ(Left >= Right, C.Superset);
    EXPECT_EQ(Left > Right, C.Proper_Superset);
    EXPECT_EQ(Left == Right, C.Left == C.Right);
    // Values: the operands are what they were.
    EXPECT_EQ(this->Mask_Of(Left), C.Left);
    EXPECT_EQ(this->Mask_Of(Right), C.Right);
  }
}

TYPED_TEST(Discrete_Set_Test, AddingAndRemovingEveryElement) {
  const unsigned Some = 0b101010;
  for (int I = 0; I < this->Size; ++I) {
    SCOPED_TRACE(I);
    const auto E = this->At(I);
    const unsigned Bit = 1u << I;
    const auto S = this->Make(Some);
    EXPECT_EQ(this->Mask_Of(TypeParam::Empty_Set + E), Bit);
    EXPECT_EQ(this->Mask_Of(E + TypeParam::Empty_Set), Bit);
    EXPECT_EQ(this->Mask_Of(S + E), Some | Bit);
    EXPECT_EQ(this->Mask_Of(E + S), Some | Bit);
    EXPECT_EQ(this->Mask_Of(S - E), Some & ~Bit);
    EXPECT_EQ(this->Mask_Of(TypeParam::Universal_Set - E), this->All & ~Bit);
    // Adding a member or removing a non-member gives a set equal to the operand.
    EXPECT_EQ(TypeParam::Universal_Set + E, TypeParam::Universal_Set);
    EXPECT_EQ(E + TypeParam::Universal_Set, TypeParam::Universal_Set);
    EXPECT_EQ(TypeParam::Empty_Set - E, TypeParam::Empty_Set);
    EXPECT_EQ(this->Mask_Of(S), Some);
  }
}

TYPED_TEST(Discrete_Set_Test, InvalidElementRaisesWithTheOperandsUntouched) {
  for (auto E : this->Invalid_Elements()) {
    SCOPED_TRACE(static_cast<int>(E));
    const auto S = this->Make(0b0110);
    auto Result = this->Make(0b1001);
    EXPECT_OCCURRENCE(Result = S + E, Constraint_Error, "discrete_set:22 invalid data");
    EXPECT_OCCURRENCE(Result = E + S, Constraint_Error, "discrete_set:32 invalid data");
    EXPECT_OCCURRENCE(Result = S - E, Constraint_Error, "discrete_set:54 invalid data");
    EXPECT_EQ(Exception_Identity(Get_Current_Excep()), Constraint_Error);
    EXPECT_EQ(this->Mask_Of(S), 0b0110u);
    EXPECT_EQ(this->Mask_Of(Result), 0b1001u);  // no result was assigned
  }
}

TYPED_TEST(Discrete_Set_Test, LawsOverEverySet) {
  // Every set of the type, against a few fixed ones.
  const auto U = TypeParam::Universal_Set;
  const auto Empty = TypeParam::Empty_Set;
  for (unsigned Mask = 0; Mask <= this->All; ++Mask) {
    SCOPED_TRACE(Mask);
    const auto S = this->Make(Mask);
    EXPECT_TRUE(Empty <= S);
    EXPECT_TRUE(S <= S);
    EXPECT_FALSE(S < S);
    EXPECT_TRUE(U >= S);
    EXPECT_EQ(S + Empty, S);
    EXPECT_EQ(S * U, S);
    EXPECT_EQ(S - S, Empty);
    EXPECT_EQ(S - Empty, S);
    EXPECT_EQ(this->Mask_Of(U - S), this->All & ~Mask);
    // Swapped operands, not negated results.
    const auto T = this->Make(Mask ^ 0b11);
    EXPECT_EQ(S >= T, T <= S);
    EXPECT_EQ(S > T, T < S);
  }
}

}  // namespace
