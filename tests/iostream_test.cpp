// Declared enumerations on standard streams: << inserts the image as a string is inserted, >> reads
// a name as Get reads one from a channel; neither throws, whatever the exception mask.
#include "orvane/iostream.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <ios>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "driver/orvane.hpp"

namespace streamed {

ORVANE_ENUMERATION(Colour, Red, Green, Dark_Blue);
enum class Mark : unsigned char { Plus, Cross, Quote };
ORVANE_ENUMERATION_NAMES(Mark, Mark::Quote, "'+'", "'x'", "'''");
struct Outer {
  enum class Kind : unsigned char { Alpha, Beta };
};

}  // namespace streamed

// A member of a class in another namespace, named from here: its operators stand here, found by
// lookup from where the calls below stand.
ORVANE_ENUMERATION_NAMES(streamed::Outer::Kind, streamed::Outer::Kind::Beta, "Alpha", "Beta");

namespace {

using streamed::Colour;
using streamed::Mark;
using Kind = streamed::Outer::Kind;

// A stream buffer that fails every write and every read by throwing, as a broken device's would.
class Throwing_Buffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { throw std::ios_base::failure("device gone"); }
  int_type underflow() override { throw std::ios_base::failure("device gone"); }
};

TEST(Stream_Operators, InsertTheImageAsAStringWithTheStreamsWidthFillAndAdjustment) {
  struct Case {
    int Width;
    char Fill;
    std::ios_base::fmtflags Adjust;
    std::string Expected;
  };
  const std::vector<Case> Cases = {
      {0, ' ', std::ios_base::fmtflags{}, "DARK_BLUE"},   {12, ' ', std::ios_base::fmtflags{}, "   DARK_BLUE"},
      {12, '*', std::ios_base::left, "DARK_BLUE***"},     {12, '.', std::ios_base::right, "...DARK_BLUE"},
      {12, ' ', std::ios_base::internal, "   DARK_BLUE"}, {4, '*', std::ios_base::left, "DARK_BLUE"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Expected);
    std::ostringstream Out;
    Out.setf(C.Adjust, std::ios_base::adjustfield);
    Out << std::setw(C.Width) << std::setfill(C.Fill) << Colour::Dark_Blue;
    EXPECT_EQ(Out.str(), C.Expected);
    EXPECT_EQ(Out.width(), 0);  // used up, as by a string
  }
  std::ostringstream Out;
  Out << std::setw(5) << Colour::Red << Colour::Green << '|' << Mark::Quote << Mark::Cross << '|' << Kind::Beta;
  EXPECT_EQ(Out.str(), "  REDGREEN|''''x'|BETA");
}

// What each read gives: the image, or "fail"; "+eof" when it set eofbit. A failed read is followed
// by clear(), as a program that goes on reading does.
template <class Enum>
std::vector<std::string> Reads(std::istream& In, int Count, Enum Before) {
  std::vector<std::string> Seen;
  for (int N = 0; N < Count; ++N) {
    Enum Item = Before;
    In >> Item;
    std::string Result = In.fail() ? "fail" : std::string(orvane::Enumeration_Tables<Enum>::Image(Item));
    if (In.fail()) {
      EXPECT_EQ(Item, Before) << "a failed read changed the value";
    }
    if (In.eof()) Result += "+eof";
    Seen.push_back(Result);
    In.clear();
  }
  return Seen;
}

std::string Rest(std::istream& In) { return std::string(std::istreambuf_iterator<char>(In), {}); }

TEST(Stream_Operators, ExtractANameAsGetFromAChannelDoes) {
  struct Case {
    std::string Text;
    std::vector<std::string> Results;
    std::string Rest;
  };
  const std::vector<Case> Colours = {
      {"red\n  GREEN\t dark_Blue", {"RED", "GREEN", "DARK_BLUE+eof", "fail+eof"}, ""},
      {"Red,green", {"RED"}, ",green"},
      {"pink red", {"fail", "RED+eof"}, ""},     // the word is consumed, the value kept
      {"7up red", {"fail", "fail"}, "7up red"},  // no name begins here: nothing is consumed
      {"red_ blue", {"fail"}, " blue"},          // the trailing underscore is read
      {"dark__blue", {"fail"}, "_blue"},         // the second underscore ends the name
      {"dark_bluee x", {"fail"}, " x"},          // longer than any name, read whole
      {"'r'", {"fail"}, ""},
      {"", {"fail+eof"}, ""},
      {" \t\n \n", {"fail+eof", "fail+eof"}, ""},
  };
  for (const Case& C : Colours) {
    SCOPED_TRACE("\"" + C.Text + "\"");
    std::istringstream In(C.Text);
    EXPECT_EQ(Reads(In, static_cast<int>(C.Results.size()), Colour::Green), C.Results);
    EXPECT_EQ(Rest(In), C.Rest);
  }
  const std::vector<Case> Marks = {
      {"'x''+' '''", {"'x'", "'+'", "'''"}, ""},
      {"'X' 'x", {"fail", "fail+eof"}, ""},  // a character literal matches as written
      {"'\n'x'", {"fail", "'x'"}, ""},       // a quote then a line feed: the line feed is left
      {"none", {"fail+eof"}, ""},
  };
  for (const Case& C : Marks) {
    SCOPED_TRACE("\"" + C.Text + "\"");
    std::istringstream In(C.Text);
    EXPECT_EQ(Reads(In, static_cast<int>(C.Results.size()), Mark::Quote), C.Results);
    EXPECT_EQ(Rest(In), C.Rest);
  }
  std::istringstream In(" bETa alpha");
  EXPECT_EQ(Reads(In, 2, Kind::Alpha), (std::vector<std::string>{"BETA", "ALPHA+eof"}));

  // Without skipws a blank begins no name, as for any extraction.
  std::istringstream Unskipped(" red");
  Unskipped >> std::noskipws;
  EXPECT_EQ(Reads(Unskipped, 1, Colour::Green), (std::vector<std::string>{"fail"}));
  EXPECT_EQ(Rest(Unskipped), " red");
}

TEST(Stream_Operators, ThrowNothingWhateverTheExceptionMask) {
  struct Case {
    std::string Text;
    std::ios_base::iostate State;
    Colour Item;
  };
  const std::vector<Case> Cases = {
      {"pink ", std::ios_base::failbit, Colour::Green},
      {"  ", std::ios_base::failbit | std::ios_base::eofbit, Colour::Green},
      {"red", std::ios_base::eofbit, Colour::Red},
  };
  const std::ios_base::iostate All = std::ios_base::badbit | std::ios_base::failbit | std::ios_base::eofbit;
  for (const std::ios_base::iostate Mask : {std::ios_base::failbit, std::ios_base::eofbit, All}) {
    for (const Case& C : Cases) {
      SCOPED_TRACE("mask " + std::to_string(Mask) + ", \"" + C.Text + "\"");
      std::istringstream In(C.Text);
      In.exceptions(Mask);
      Colour Item = Colour::Green;
      EXPECT_NO_THROW(In >> Item);
      EXPECT_EQ(In.rdstate(), C.State);
      EXPECT_EQ(Item, C.Item);
      EXPECT_EQ(In.exceptions(), Mask);
    }
  }
}

TEST(Stream_Operators, ABrokenBufferSetsBadbitAndThrowsNothing) {
  Throwing_Buffer Broken;
  std::ostream Out(&Broken);
  std::istream In(&Broken);
  Out.exceptions(std::ios_base::badbit);
  In.exceptions(std::ios_base::badbit | std::ios_base::failbit);
  Colour Item = Colour::Red;
  EXPECT_NO_THROW(Out << Colour::Green);
  EXPECT_NO_THROW(In >> Item);
  EXPECT_TRUE(Out.bad());
  EXPECT_TRUE(In.bad());
  EXPECT_EQ(Item, Colour::Red);
  EXPECT_EQ(Out.exceptions(), std::ios_base::badbit);  // the mask is the caller's again
  EXPECT_EQ(In.exceptions(), std::ios_base::badbit | std::ios_base::failbit);
}

}  // namespace
