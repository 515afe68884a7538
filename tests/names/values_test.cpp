// Conversions from a literal's text to a position or a truth value.
#include "orvane/names/values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/orvane.hpp"
#include "support/occurrence.hpp"

namespace orvane {
namespace {

// Result_Of writes a Constraint_Error occurrence as this name and a space, followed by the
// message.
const std::string Constraint = "CONSTRAINT_ERROR ";

// Result_Of turns either outcome into one comparable string: std::to_string of the value (a bool
// becomes "1" or "0"), or the occurrence's name, a space and its message.
template <class Convert>
std::string Result_Of(Convert&& Do) {
  try {
    return std::to_string(Do());
  } catch (const Exception_Occurrence& X) {
    return std::string(Exception_Name(X)) + " " + std::string(Exception_Message(X));
  }
}

TEST(Normalize_String, TrimsSpacesAndUpperCasesInPlace) {
  struct Case {
    std::string Text, After;
    std::size_t First, Last;
  };
  // First and Last are 0-based indices of the first and last non-blank characters; for "  aPple  "
  // they are 2 and 6, and only the text between is upper-cased.
  const std::vector<Case> Cases = {
      {"  aPple  ", "  APPLE  ", 2, 6},
      {"x", "X", 0, 0},
      {"\tz\xe9\xff ", "\tZ\xc9\xff ", 0, 3},  // a tab is no space here; 0xFF has no upper case
      {" 'a' ", " 'a' ", 1, 3},                // a quoted text keeps its case
      {"a b", "A B", 0, 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    std::string Text = C.Text;
    std::size_t First = 99, Last = 99;
    Normalize_String(Text, First, Last);
    EXPECT_EQ(Text, C.After);
    EXPECT_EQ(First, C.First);
    EXPECT_EQ(Last, C.Last);
  }
  // An empty or all-blank text raises before First is written, so First keeps its sentinel 99.
  for (std::string Blank : {"", "   "}) {
    std::size_t First = 99, Last = 99;
    EXPECT_OCCURRENCE(Normalize_String(Blank, First, Last), Constraint_Error, "s-valuti:59 explicit raise");
    EXPECT_EQ(First, 99u);
  }
}

// What a lookup that raises nothing should give for the outcome of its raising form.
std::optional<int> Found_For(const std::string& Result) {
  // rfind at 0 is a prefix test: a result starting with Constraint maps to no position, and any
  // other result is parsed as the expected position.
  if (Result.rfind(Constraint, 0) == 0) return std::nullopt;
  return std::stoi(Result);
}

// Num is the highest position searched: with 6, "mango" at position 6 is found, and with 5 it is
// not.
int Fruit_Position(std::string_view Text) { return Value_Enumeration_8(Fruit_Names, Fruit_Starts, 6, Text); }

TEST(Value_Enumeration, FindsThePositionInAnyCaseAndLeavesTheTextAlone) {
  struct Case {
    std::string Text, Result;
  };
  // "aprico" and "apricots" check that neither a prefix nor an extension of a name matches. The
  // empty and blank texts fail in normalization (s-valuti), the rest in the lookup (s-valenu).
  const std::vector<Case> Cases = {
      {"APPLE", "0"},
      {"berry", "1"},
      {"  ChErRy ", "2"},
      {"mango", "6"},
      {"aprico", Constraint + "s-valenu:75 explicit raise"},
      {"apricots", Constraint + "s-valenu:75 explicit raise"},
      {"\tplum", Constraint + "s-valenu:75 explicit raise"},
      {"'a'", Constraint + "s-valenu:75 explicit raise"},
      {"appleberry", Constraint + "s-valenu:75 explicit raise"},
      {std::string(100000, 'a'), Constraint + "s-valenu:75 explicit raise"},
      {"", Constraint + "s-valuti:59 explicit raise"},
      {"  ", Constraint + "s-valuti:59 explicit raise"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text.substr(0, 20));
    // Copy shows the conversion trims and upper-cases without changing the caller's text.
    const std::string Copy = C.Text;
    EXPECT_EQ(Result_Of([&] { return Fruit_Position(C.Text); }), C.Result);
    // The lookup beneath gives the same position, or none where the conversion raises.
    EXPECT_EQ(Find_Enumeration_8(Fruit_Names, Fruit_Starts, 6, C.Text), Found_For(C.Result));
    EXPECT_EQ(C.Text, Copy);
  }
  // Positions past Num are not looked at.
  EXPECT_OCCURRENCE(Value_Enumeration_8(Fruit_Names, Fruit_Starts, 5, "mango"), Constraint_Error,
                    "s-valenu:75 explicit raise");
  EXPECT_EQ(Find_Enumeration_8(Fruit_Names, Fruit_Starts, 5, "mango"), std::nullopt);
  EXPECT_EQ(Value_Enumeration_8(Cars_Names, Cars_Starts, 5, "rx7"), 4);
}

TEST(Value_Enumeration, WiderTablesHoldLongerNamesAndHaveTheirOwnMessages) {
  const std::string Long(300, 'L');
  // Names is AB, then 300 L's, then C. The 1-based starts with one past the end give name 1 the
  // span 3 to 302. That span passes 255, so it needs the 16- or 32-bit tables.
  const std::string Names = "AB" + Long + "C";
  const std::uint16_t Starts_16[] = {1, 3, 303, 304};
  const std::int32_t Starts_32[] = {1, 3, 303, 304};
  EXPECT_EQ(Value_Enumeration_16(Names, Starts_16, 2, std::string(300, 'l')), 1);
  EXPECT_EQ(Value_Enumeration_32(Names, Starts_32, 2, " c"), 2);
  EXPECT_OCCURRENCE(Value_Enumeration_16(Names, Starts_16, 2, "D"), Constraint_Error,
                    "s-valenu:114 explicit raise");
  EXPECT_OCCURRENCE(Value_Enumeration_32(Names, Starts_32, 2, "D"), Constraint_Error,
                    "s-valenu:153 explicit raise");
  EXPECT_EQ(Find_Enumeration_16(Names, Starts_16, 2, std::string(300, 'l')), 1);
  EXPECT_EQ(Find_Enumeration_32(Names, Starts_32, 2, " c"), 2);
  EXPECT_EQ(Find_Enumeration_16(Names, Starts_16, 2, "D"), std::nullopt);
  EXPECT_EQ(Find_Enumeration_32(Names, Starts_32, 2, ""), std::nullopt);
}

// A table that does not cover the positions asked for is refused instead of read past its end.
TEST(Value_Enumeration, InconsistentTablesAreRefused) {
  // With Num 1, name 1 runs from 3 to 39 (40 minus 1), past the end of the four-character "ABCD",
  // so it is refused before any reading.
  const std::uint8_t Past_Names[] = {1, 3, 40};
  EXPECT_OCCURRENCE(Value_Enumeration_8("ABCD", Past_Names, 1, "xyz"), Constraint_Error, "s-valenu invalid data");
  EXPECT_OCCURRENCE(Value_Enumeration_8(Fruit_Names, Fruit_Starts, 7, "kiwi"), Constraint_Error,
                    "s-valenu invalid data");
  EXPECT_OCCURRENCE(Value_Enumeration_8(Fruit_Names, Fruit_Starts, -1, "apple"), Constraint_Error,
                    "s-valenu invalid data");
  // The lookups that raise nothing for a wrong name still refuse a wrong table.
  EXPECT_OCCURRENCE(Find_Enumeration_8("ABCD", Past_Names, 1, "xyz"), Constraint_Error, "s-valenu invalid data");
  EXPECT_OCCURRENCE(Find_Enumeration_8(Fruit_Names, Fruit_Starts, 7, "kiwi"), Constraint_Error,
                    "s-valenu invalid data");
}

TEST(Value_Boolean, TrueAndFalseInAnyCase) {
  struct Case {
    std::string Text, Result;
  };
  const std::vector<Case> Cases = {
      {"TRUE", "1"},
      {" true ", "1"},
      {"fAlSe", "0"},
      {"'TRUE'", Constraint + "s-valboo:57 explicit raise"},
      {"T RUE", Constraint + "s-valboo:57 explicit raise"},
      {"truer", Constraint + "s-valboo:57 explicit raise"},
      {"tru", Constraint + "s-valboo:57 explicit raise"},
      {"yes", Constraint + "s-valboo:57 explicit raise"},
      {" ", Constraint + "s-valuti:59 explicit raise"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Result_Of([&] { return Value_Boolean(C.Text); }), C.Result);
    // Find_Boolean's bool is turned into an int so it compares with the 0, 1 or nothing that
    // Found_For derives from the raising form's result.
    const std::optional<bool> Found = Find_Boolean(C.Text);
    EXPECT_EQ(Found_For(C.Result), Found ? std::optional<int>(*Found) : std::nullopt);
  }
}

}  // namespace
}  // namespace orvane
