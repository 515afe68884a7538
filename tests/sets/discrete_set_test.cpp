// The set template over the driver's two enumerations: the algebra, the subset comparisons, the
// element check and the fixed, heap-free representation.
#include "orvane/sets/discrete_set.hpp"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/orvane.hpp"
#include "orvane/names/declared_enumeration.hpp"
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

// Over a declared enumeration the last value comes from the declaration, for an enum declared with
// its names (the driver's) and for one named apart.
enum class Mark : unsigned char { Tick, Cross, Blank };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Blank, "'+'", "'x'", "none");
static_assert(std::is_same_v<FruitSet, Discrete_Set<Fruit, Fruit::Mango>>);
static_assert(std::is_same_v<CarSet, Discrete_Set<Cars, Cars::Y740>>);
static_assert(std::size(Discrete_Set<Mark>::Set_Type{}.Components) == 3);
static_assert(std::is_same_v<Discrete_Set<Mark>, Discrete_Set<Mark, Mark::Blank>>);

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

// Wider sets, against std::bitset: element types of more components than one 64-bit word takes
// (9, 64, 65, 300), two of them on signed underlying types. Every operation over every pair of a
// varied list of operands, with the padding after the last component filled with ones in some of
// them, so a mask that lets padding through shows.
enum class Nine : std::uint8_t { Last = 8 };
enum class Sixty_Four : std::uint8_t { Last = 63 };
enum class Sixty_Five : std::uint8_t { Last = 64 };
enum class Three_Hundred : std::uint16_t { Last = 299 };
enum class Signed_Small : signed char { Last = 40 };
enum class Signed_Wide : short { Last = 299 };

template <class Element_Type>
struct Wide {
  using Element = Element_Type;
  using Set = Discrete_Set<Element, Element::Last>;
  static constexpr std::size_t Size = static_cast<std::size_t>(Element::Last) + 1;
  using Model = std::bitset<Size>;
};

template <class W>
class Wide_Set_Test : public ::testing::Test {
 protected:
  using Element = typename W::Element;
  using Set = typename W::Set;
  using Set_Type = typename Set::Set_Type;
  using Model = typename W::Model;
  static constexpr std::size_t Size = W::Size;

  static Element At(std::size_t Position) {
    return static_cast<Element>(static_cast<std::underlying_type_t<Element>>(Position));
  }

  // Built through the array; Dirty fills the bytes past the last component with ones.
  static Set_Type Make(const Model& M, bool Dirty) {
    Set_Type S;
    unsigned char Bytes[sizeof(Set_Type)];
    std::memset(Bytes, Dirty ? 0xFF : 0, sizeof Bytes);
    std::memcpy(&S, Bytes, sizeof S);
    for (std::size_t I = 0; I < Size; ++I) S.Components[I] = M[I];
    return S;
  }
  static Model Model_Of(const Set_Type& S) {
    Model M;
    for (std::size_t I = 0; I < Size; ++I) M[I] = S.Components[I];
    return M;
  }

  // Empty and full sets, single members at the edges of words, patterns, pseudo-random sets of
  // several densities, and sets one member away from others, so every comparison meets equal
  // operands, subsets, supersets and neither.
  static std::vector<Model> Operands() {
    std::vector<Model> List = {Model(), ~Model()};
    for (std::size_t P : {std::size_t{0}, std::size_t{7}, std::size_t{8}, Size / 2, Size - 2, Size - 1})
      List.push_back(Model().set(P));
    Model Alternate, Last_Word;
    for (std::size_t I = 0; I < Size; ++I) {
      Alternate[I] = I % 2 == 0;
      Last_Word[I] = I >= (Size - 1) / 8 * 8;
    }
    List.insert(List.end(), {Alternate, ~Alternate, Last_Word, ~Last_Word});
    std::uint64_t State = 0x9E3779B97F4A7C15u + Size;
    for (unsigned Density : {16u, 128u, 240u}) {
      Model M;
      for (std::size_t I = 0; I < Size; ++I) {
        State = State * 6364136223846793005u + 1442695040888963407u;
        M[I] = (State >> 56) < Density;
      }
      List.push_back(M);
      List.push_back(Model(M).flip(Size - 1));
      List.push_back(Model(M).flip(0));
    }
    return List;
  }
};

using Wide_Types = ::testing::Types<Wide<Nine>, Wide<Sixty_Four>, Wide<Sixty_Five>, Wide<Three_Hundred>,
                                    Wide<Signed_Small>, Wide<Signed_Wide>>;
TYPED_TEST_SUITE(Wide_Set_Test, Wide_Types);

TYPED_TEST(Wide_Set_Test, WholeSetOperationsMatchTheModel) {
  using Set = typename TestFixture::Set;
  using Model = typename TestFixture::Model;
  static_assert(std::size(typename Set::Set_Type{}.Components) == TestFixture::Size);
  EXPECT_EQ(this->Model_Of(Set::Empty_Set), Model());
  EXPECT_EQ(this->Model_Of(Set::Universal_Set), ~Model());
  const std::vector<Model> Operands = this->Operands();
  for (std::size_t A = 0; A < Operands.size(); ++A) {
    for (std::size_t B = 0; B < Operands.size(); ++B) {
      SCOPED_TRACE(::testing::Message() << "operands " << A << " and " << B);
      const Model& L = Operands[A];
      const Model& R = Operands[B];
      // Padding of ones on one side or both.
      const auto Left = this->Make(L, A % 2 == 1);
      const auto Right = this->Make(R, B % 3 == 0);
      const bool Subset = (L & ~R).none();
      const bool Superset = (R & ~L).none();
      EXPECT_EQ(this->Model_Of(Left + Right), L | R);
      EXPECT_EQ(this->Model_Of(Left * Right), L & R);
      EXPECT_EQ(this->Model_Of(Left - Right), L & ~R);
      EXPECT_EQ(Left == Right, L == R);
      EXPECT_EQ(Left <= Right, Subset);
      EXPECT_EQ(Left < Right, Subset && L != R);
      EXPECT_EQ(Left >= Right, Superset);
      EXPECT_EQ(Left > Right, Superset && L != R);
      EXPECT_EQ(this->Model_Of(Left), L);
      EXPECT_EQ(this->Model_Of(Right), R);
    }
  }
}

TYPED_TEST(Wide_Set_Test, ElementOperationsMatchTheModel) {
  using Set = typename TestFixture::Set;
  using Model = typename TestFixture::Model;
  const std::vector<Model> Operands = this->Operands();
  for (std::size_t A = 0; A < Operands.size(); ++A) {
    const Model& M = Operands[A];
    const auto S = this->Make(M, A % 2 == 0);
    for (std::size_t P = 0; P < TestFixture::Size; ++P) {
      SCOPED_TRACE(::testing::Message() << "operand " << A << ", position " << P);
      const auto E = this->At(P);
      ASSERT_EQ(Set::Is_Member(S, E), M[P]);
      ASSERT_EQ(this->Model_Of(S + E), Model(M).set(P));
      ASSERT_EQ(this->Model_Of(E + S), Model(M).set(P));
      ASSERT_EQ(this->Model_Of(S - E), Model(M).reset(P));
    }
    EXPECT_EQ(this->Model_Of(S), M);
  }
}

TYPED_TEST(Wide_Set_Test, ValuesOutsideTheTypeAreRefused) {
  using Set = typename TestFixture::Set;
  using Raw = std::underlying_type_t<typename TestFixture::Element>;
  std::vector<typename TestFixture::Element> Outside = {this->At(TestFixture::Size)};
  if constexpr (std::is_signed_v<Raw>) {
    Outside.push_back(static_cast<typename TestFixture::Element>(Raw{-1}));
    Outside.push_back(static_cast<typename TestFixture::Element>(std::numeric_limits<Raw>::min()));
  } else {
    Outside.push_back(static_cast<typename TestFixture::Element>(std::numeric_limits<Raw>::max()));
  }
  const auto S = this->Make(typename TestFixture::Model().set(0), false);
  for (auto E : Outside) {
    SCOPED_TRACE(static_cast<long long>(E));
    EXPECT_FALSE(Set::Is_Member(Set::Universal_Set, E));
    EXPECT_OCCURRENCE(S + E, Constraint_Error, "discrete_set:22 invalid data");
    EXPECT_OCCURRENCE(E + S, Constraint_Error, "discrete_set:32 invalid data");
    EXPECT_OCCURRENCE(S - E, Constraint_Error, "discrete_set:54 invalid data");
  }
}

}  // namespace
