// {fmt} on declared enumerations: the image in upper case, formatted as a string.
#include "orvane/fmt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names/library_names.hpp"

namespace formatted {

ORVANE_ENUMERATION(Colour, Red, Green, Dark_Blue);
enum class Mark : unsigned char { Plus, Cross };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Cross, "'+'", "'x'");
struct Outer {
  enum class Kind : unsigned char { Alpha, Beta };
};

}  // namespace formatted

// A member of a class, named from outside its namespace.
ORVANE_ENUMERATION_NAMES(formatted::Outer::Kind, formatted::Outer::Kind::Beta, "Alpha", "Beta");

namespace {

using formatted::Colour;

TEST(Fmt_Formatter, FormatsTheImageWithTheSpecifiersOfAString) {
  struct Case {
    std::string Got, Expected;
  };
  const std::vector<Case> Cases = {
      {fmt::format("{}", Colour::Dark_Blue), "DARK_BLUE"},
      {fmt::format("[{:12}]", Colour::Red), "[RED         ]"},  // left, as a string
      {fmt::format("[{:>12}]", Colour::Red), "[         RED]"},
      {fmt::format("[{:*^9}]", Colour::Green), "[**GREEN**]"},
      {fmt::format("[{:.4}]", Colour::Dark_Blue), "[DARK]"},
      {fmt::format("[{:-<{}.{}}]", Colour::Dark_Blue, 6, 3), "[DAR---]"},
      {fmt::format("[{:3}]", Colour::Dark_Blue), "[DARK_BLUE]"},  // never cut by the width
      {fmt::format("{}{:s}", formatted::Mark::Cross, formatted::Mark::Plus), "'x''+'"},
      {fmt::format("{}", formatted::Outer::Kind::Beta), "BETA"},
      {fmt::format("{} {} {}", ::Col::Reset, ::Form::Form, ::Get::Put), "RESET FORM PUT"},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Got, C.Expected);
  EXPECT_THROW(static_cast<void>(fmt::format(fmt::runtime("{:d}"), Colour::Red)), fmt::format_error);
}

}  // namespace
