// Declared types named as the library's own functions (Col, Line, Page, Mode, Name, Form, Reset,
// Put, Get), with literals of the same names, under `using namespace orvane;`: where both are
// visible, a plain `Col` is ambiguous to the compiler, so the code below says `::Col`.
#pragma once

#include "orvane/names/declared_enumeration.hpp"

using namespace orvane;

// One list for all, given by a macro as C and C++ programs keep lists.
#define ORVANE_TEST_LIBRARY_NAMES Col, Line, Page, Mode, Name, Form, Reset, Put, Get

ORVANE_ENUMERATION(Col, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Line, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Page, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Mode, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Name, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Reset, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Put, ORVANE_TEST_LIBRARY_NAMES);
ORVANE_ENUMERATION(Get, ORVANE_TEST_LIBRARY_NAMES);
// And one named apart.
enum class Form : unsigned char { Put, Get, Form };
ORVANE_ENUMERATION_NAMES(Form, Form::Form, "Put", "Get", "Form");
