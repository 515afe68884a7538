// Declared types and literals named as the library's functions, under `using namespace orvane;`:
// their tables, an Enumeration_IO, a Discrete_Set and the stream operators.
#include "names/library_names.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvane/iostream.hpp"
#include "orvane/sets/discrete_set.hpp"
#include "orvane/textio/enumeration_io.hpp"

namespace {

// The `::` picks the global enumeration over the library name of the same spelling. Being
// constinit, each Enumeration_IO here is built at compile time with no arguments.
constinit Enumeration_IO<::Col> Col_IO;
constinit Enumeration_IO<::Form> Form_IO;

// Every type has every name, in the list's order.
template <class Enum>
std::string All_Images() {
  // All_Images appends each image in Values order with a space after it, so nine literals give
  // nine spaces, including the trailing one the expected strings keep.
  std::string Images;
  for (const Enum E : Enumeration_Tables<Enum>::Values)
    Images += std::string(Enumeration_Tables<Enum>::Image(E)) + " ";
  return Images;
}

TEST(Library_Names, NameTypesAndLiterals) {
  const std::string All = "COL LINE PAGE MODE NAME FORM RESET PUT GET ";
  EXPECT_EQ(All_Images<::Col>(), All);
  EXPECT_EQ(All_Images<::Line>(), All);
  EXPECT_EQ(All_Images<::Page>(), All);
  EXPECT_EQ(All_Images<::Mode>(), All);
  EXPECT_EQ(All_Images<::Name>(), All);
  EXPECT_EQ(All_Images<::Reset>(), All);
  EXPECT_EQ(All_Images<::Put>(), All);
  EXPECT_EQ(All_Images<::Get>(), All);
  EXPECT_EQ(All_Images<::Form>(), "PUT GET FORM ");
  // Inside static_assert, Lookup runs at compile time, and it matches the lower-case "reset" to
  // the upper-case RESET.
  static_assert(Enumeration_Tables<::Get>::Lookup("reset") == ::Get::Reset);
}

TEST(Library_Names, WorkWithAnInstanceASetAndTheStreams) {
  ::Col Item = ::Col::Col;
  Positive Last = 0;
  // Get skips the leading blank and matches "put" to PUT in any case; Last is 4, the length of "
  // put", so the whole text was read.
  Col_IO.Get(" put", Item, Last);
  EXPECT_EQ(Item, ::Col::Put);
  EXPECT_EQ(Last, 4);
  ::Form Shape = ::Form::Put;
  Form_IO.Get("FORM", Shape, Last);
  EXPECT_EQ(Shape, ::Form::Form);
  char Cell[6];
  // Put fills all six cells: the five letters of "reset" and one padding blank, with no
  // terminating zero, so the string is built from sizeof Cell.
  Col_IO.Put(Cell, ::Col::Reset, Lower_Case);
  EXPECT_EQ(std::string(Cell, sizeof Cell), "reset ");

  using Puts = Discrete_Set<::Put>;  // Col .. Get, from the declaration
  const Puts::Set_Type Some = Puts::Empty_Set + ::Put::Get + ::Put::Col;
  EXPECT_TRUE(Puts::Is_Member(Some, ::Put::Get));
  EXPECT_FALSE(Puts::Is_Member(Some, ::Put::Mode));
  // Removing Line from the universal set still leaves Get and Col plus other literals, so the
  // result compares greater than Some.
  EXPECT_TRUE(Puts::Universal_Set - ::Put::Line > Some);
  // Form's three literals take three bytes of Components.
  EXPECT_EQ(sizeof(Discrete_Set<::Form>::Set_Type{}.Components), 3u);

  std::ostringstream Out;
  Out << ::Line::Page << ' ' << ::Mode::Name << ' ' << ::Form::Get;
  EXPECT_EQ(Out.str(), "PAGE NAME GET");
  std::istringstream In("reset form");
  ::Reset Read = ::Reset::Col;
  ::Form Read_Form = ::Form::Put;
  // Each >> reads one blank-separated word in any case: "reset", then "form".
  In >> Read >> Read_Form;
  EXPECT_EQ(Read, ::Reset::Reset);
  EXPECT_EQ(Read_Form, ::Form::Form);
}

}  // namespace
