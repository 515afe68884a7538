// Error identities, the two message builders with their 200-character rules, and every raising
// operation.
#include "orvane/core/exceptions.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "support/occurrence.hpp"

namespace {

using namespace orvane;

// Copies the current occurrence's message so that it is compared by content.
std::string Current_Message() { return std::string(Exception_Message(Get_Current_Excep())); }

// Catches the occurrence Statement raises; a statement that returns fails the test.
template <class Statement>
Exception_Occurrence Raised_By(Statement Run) {
  try {
    // Run is called once, and an occurrence of any identity is caught and returned by value.
    Run();
  } catch (const Exception_Occurrence& X) {
    return X;
  }
  // ADD_FAILURE marks the test failed but lets it go on, so later checks still run.
  ADD_FAILURE() << "nothing raised";
  return {};
}

// Checks each identity's full name, a length that counts the terminating NUL, and that no two
// identities are the same.
TEST(Exception_Identities, FullNamesAndNameLengths) {
  const struct {
    Exception_Id Id;
    const char* Full_Name;
  } Cases[] = {
      {Constraint_Error, "CONSTRAINT_ERROR"},
      {Numeric_Error, "NUMERIC_ERROR"},
      {Program_Error, "PROGRAM_ERROR"},
      {Storage_Error, "STORAGE_ERROR"},
      {Tasking_Error, "TASKING_ERROR"},
      {Status_Error, "ZUN.IO_EXCEPTIONS.STATUS_ERROR"},
      {Mode_Error, "ZUN.IO_EXCEPTIONS.MODE_ERROR"},
      {Name_Error, "ZUN.IO_EXCEPTIONS.NAME_ERROR"},
      {Use_Error, "ZUN.IO_EXCEPTIONS.USE_ERROR"},
      {Device_Error, "ZUN.IO_EXCEPTIONS.DEVICE_ERROR"},
      {End_Error, "ZUN.IO_EXCEPTIONS.END_ERROR"},
      {Data_Error, "ZUN.IO_EXCEPTIONS.DATA_ERROR"},
      {Layout_Error, "ZUN.IO_EXCEPTIONS.LAYOUT_ERROR"},
      {Length_Error, "ZUN.STRINGS.LENGTH_ERROR"},
      {Pattern_Error, "ZUN.STRINGS.PATTERN_ERROR"},
      {Index_Error, "ZUN.STRINGS.INDEX_ERROR"},
      {Translation_Error, "ZUN.STRINGS.TRANSLATION_ERROR"},
      {Tag_Error, "ZUN.TAGS.TAG_ERROR"},
  };
  // SCOPED_TRACE labels any failure inside the loop with the name being checked.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Full_Name);
    EXPECT_EQ(Exception_Name(C.Id), C.Full_Name);
    EXPECT_EQ(C.Id->Name_Length, static_cast<int>(std::strlen(C.Full_Name)) + 1);  // the NUL counts
    // The last counted character is the NUL itself.
    EXPECT_EQ(C.Id->Full_Name[C.Id->Name_Length - 1], '\0');
    // Every pair is compared both ways, so a shared identity fails twice.
    for (const auto& Other : Cases) {
      if (&Other != &C) {
        EXPECT_NE(C.Id, Other.Id);
      }
    }
  }
  // CONSTRAINT_ERROR is 16 characters, plus 1 for the NUL.
  EXPECT_EQ(Constraint_Error->Name_Length, 17);
}

// Set_Exception_C_Msg joins Msg1, a colon with the line, a blank and Msg2, within 200 characters.
// A line of 0 or below is left out, a line that does not fit whole is dropped, and the blank and
// text are cut to fit, as the cases trace.
TEST(Exception_Messages, LocatedMessageKeepsWithinTwoHundred) {
  const std::string N195(195, 'n'), N196(196, 'n'), N197(197, 'n'), N198(198, 'n'), N199(199, 'n'), N200(200, 'n'),
      N189(189, 'n'), N190(190, 'n');
  // N250 is cut to its first 200 characters, all n, so none of the x's shows.
  const std::string N250 = std::string(200, 'n') + std::string(50, 'x');
  struct Case {
    std::string Msg1;
    int Line;
    const char* Msg2;
    std::string Expected;
  };
  // An empty text still brings its blank, while a null one brings none. 189 characters plus
  // :2147483647 make exactly 200; with 190 they would make 201, so the line goes, and the blank
  // with xyz fits in 194.
  const Case Cases[] = {
      {"discrete_set", 22, "invalid data", "discrete_set:22 invalid data"},
      {"a-textio", 1339, "explicit raise", "a-textio:1339 explicit raise"},
      {"discrete_set", 22, nullptr, "discrete_set:22"},
      {"discrete_set", 22, "", "discrete_set:22 "},
      {"discrete_set", 0, "invalid data", "discrete_set invalid data"},
      {"discrete_set", -7, "invalid data", "discrete_set invalid data"},
      {"", 5, "text", ":5 text"},
      {"f", 2147483647, "t", "f:2147483647 t"},
      // The colon and four digits fill the 200; the text, blank included, is dropped.
      {N195, 1234, "invalid data", N195 + ":1234"},
      // The line does not fit whole and goes; the blank and four characters of the text fill up.
      {N195, 12345, "invalid data", N195 + " inva"},
      {N195, 0, "invalid data", N195 + " inva"},
      {N196, 5, "invalid data", N196 + ":5 i"},
      {N197, 5, "invalid data", N197 + ":5"},
      // 198 <= 200 - 2: a one-digit line still fits, and then there is no room for the text.
      {N198, 5, "invalid data", N198 + ":5"},
      {N198, 12, "invalid data", N198 + " i"},
      {N198, 12, nullptr, N198},
      {N199, 1, "invalid data", N199},
      {N199, 0, "", N199},
      {N200, 7, "invalid data", N200},
      {N250, 7, "invalid data", N200},
      {N189, 2147483647, "x", N189 + ":2147483647"},
      {N190, 2147483647, "xyz", N190 + " xyz"},
  };
  // Each case also checks that the length stays at most 200, that the identity is the one given,
  // and that no tracebacks are kept.
  for (const Case& C : Cases) {
    // Msg2 may be null, so the trace prints (absent) rather than stream a null pointer.
    SCOPED_TRACE(::testing::Message() << C.Msg1.size() << " characters, line " << C.Line << ", text "
                                      << (C.Msg2 ? C.Msg2 : "(absent)"));
    Set_Exception_C_Msg(Layout_Error, C.Msg1, C.Line, C.Msg2);
    const Exception_Occurrence& X = Get_Current_Excep();
    EXPECT_EQ(Current_Message(), C.Expected);
    EXPECT_LE(X.Msg_Length, 200);
    EXPECT_EQ(Exception_Identity(X), Layout_Error);
    EXPECT_EQ(X.Num_Tracebacks, 0);
  }
}

TEST(Exception_Messages, PlainMessageIsCutAtTwoHundred) {
  // Lengths around the bound: 199 and 200 stay whole, while 201 and 250 lose everything past 200.
  for (std::size_t Length : {0u, 1u, 199u, 200u, 201u, 250u}) {
    SCOPED_TRACE(Length);
    std::string Message;
    // A repeating alphabet, so a cut at the wrong place shows in the text.
    for (std::size_t I = 0; I < Length; ++I) Message += static_cast<char>('a' + I % 26);
    Set_Exception_Msg(Use_Error, Message);
    EXPECT_EQ(Current_Message(), Message.substr(0, 200));
    EXPECT_EQ(Exception_Identity(Get_Current_Excep()), Use_Error);
    EXPECT_EQ(Get_Current_Excep().Num_Tracebacks, 0);
  }
  // An empty view without any storage behind it.
  Set_Exception_Msg(Use_Error, std::string_view());
  EXPECT_EQ(Current_Message(), "");
  // A longer message is cut, the shorter one that follows it is not padded by the old one.
  Set_Exception_Msg(Use_Error, std::string(200, 'z'));
  Set_Exception_Msg(Use_Error, "ab");
  EXPECT_EQ(Current_Message(), "ab");
}

// Raise_Exception cuts the message to 200, as Set_Exception_Msg does, and throws the occurrence it
// built as the current one.
TEST(Exception_Raising, RaiseExceptionBuildsTheCurrentOccurrenceAndThrowsIt) {
  const std::string Long = std::string(200, 'm') + "cut off";
  // The 200 m's survive, and the "cut off" past them is lost.
  const Exception_Occurrence X = Raised_By([&] { Raise_Exception(Data_Error, Long); });
  EXPECT_EQ(Exception_Identity(X), Data_Error);
  EXPECT_EQ(Exception_Name(X), "ZUN.IO_EXCEPTIONS.DATA_ERROR");
  EXPECT_EQ(Exception_Message(X), std::string(200, 'm'));
  // Built in place: the current occurrence holds the same.
  EXPECT_EQ(Exception_Identity(Get_Current_Excep()), Data_Error);
  EXPECT_EQ(Current_Message(), std::string(200, 'm'));

  // An empty message and a short located one pass whole.
  EXPECT_OCCURRENCE(Raise_Exception(End_Error, ""), End_Error, "");
  EXPECT_OCCURRENCE(Raise_Exception(Status_Error, "s-fileio:187"), Status_Error, "s-fileio:187");
}

// Each of the 33 check entries raises its fixed identity, with the message unit:42 followed by its
// fixed text.
TEST(Exception_Raising, EveryCheckEntryPoint) {
  using Entry = void (*)(const char*, int);
  const struct {
    Entry Rcheck;
    Exception_Id Id;
    const char* Text;
  } Cases[] = {
      {Rcheck_00, Constraint_Error, "access check failed"},
      {Rcheck_01, Constraint_Error, "access parameter is null"},
      {Rcheck_02, Constraint_Error, "discriminant check failed"},
      {Rcheck_03, Constraint_Error, "divide by zero"},
      {Rcheck_04, Constraint_Error, "explicit raise"},
      {Rcheck_05, Constraint_Error, "index check failed"},
      {Rcheck_06, Constraint_Error, "invalid data"},
      {Rcheck_07, Constraint_Error, "length check failed"},
      {Rcheck_08, Constraint_Error, "null Exception_Id"},
      {Rcheck_09, Constraint_Error, "null-exclusion check failed"},
      {Rcheck_10, Constraint_Error, "overflow check failed"},
      {Rcheck_11, Constraint_Error, "partition check failed"},
      {Rcheck_12, Constraint_Error, "range check failed"},
      {Rcheck_13, Constraint_Error, "tag check failed"},
      {Rcheck_14, Program_Error, "access before elaboration"},
      {Rcheck_15, Program_Error, "accessibility check failed"},
      {Rcheck_16, Program_Error, "all guards closed"},
      {Rcheck_17, Program_Error, "duplicated entry address"},
      {Rcheck_18, Program_Error, "explicit raise"},
      {Rcheck_19, Program_Error, "finalize/adjust raised exception"},
      {Rcheck_20, Program_Error, "implicit return with No_Return"},
      {Rcheck_21, Program_Error, "misaligned address value"},
      {Rcheck_22, Program_Error, "missing return"},
      {Rcheck_23, Program_Error, "overlaid controlled object"},
      {Rcheck_24, Program_Error, "potentially blocking operation"},
      {Rcheck_25, Program_Error, "stubbed subprogram called"},
      {Rcheck_26, Program_Error, "unchecked union restriction"},
      {Rcheck_27, Program_Error, "illegal use of remote access-to-class-wide type, see RM E.4(18)"},
      {Rcheck_28, Storage_Error, "empty storage pool"},
      {Rcheck_29, Storage_Error, "explicit raise"},
      {Rcheck_30, Storage_Error, "infinite recursion"},
      {Rcheck_31, Storage_Error, "object too large"},
      {Rcheck_32, Storage_Error, "restriction violation"},
  };
  // The table must hold all 33 entries, Rcheck_00 to Rcheck_32, or the test does not compile.
  static_assert(std::size(Cases) == 33);
  int Number = 0;
  for (const auto& C : Cases) {
    // The trace shows the entry's number, which matches its suffix.
    SCOPED_TRACE(Number++);
    // Every entry is called with the same unit and line, so only the text and identity differ.
    const Exception_Occurrence X = Raised_By([&] { C.Rcheck("unit", 42); });
    EXPECT_EQ(Exception_Identity(X), C.Id);
    EXPECT_EQ(Exception_Message(X), std::string("unit:42 ") + C.Text);
  }
  // Two lines of the same unit give messages that differ only in the line.
  EXPECT_OCCURRENCE(Rcheck_06("discrete_set", 22), Constraint_Error, "discrete_set:22 invalid data");
  EXPECT_OCCURRENCE(Rcheck_06("discrete_set", 54), Constraint_Error, "discrete_set:54 invalid data");
}

TEST(Exception_Raising, LocatedRaisesForEachIdentity) {
  EXPECT_OCCURRENCE(Raise_Constraint_Error_Msg("a-textio", 901, "explicit raise"), Constraint_Error,
                    "a-textio:901 explicit raise");
  EXPECT_OCCURRENCE(Raise_Program_Error_Msg("s-finali", 7, nullptr), Program_Error, "s-finali:7");
  EXPECT_OCCURRENCE(Raise_Storage_Error_Msg("s-stack", 0, "overflow"), Storage_Error, "s-stack overflow");
  EXPECT_OCCURRENCE(Raise_With_Location_And_Msg(End_Error, "a-textio", 12, "x"), End_Error, "a-textio:12 x");
  // 199 characters leave no room for :3 or for a blank and x, so only the name stays.
  EXPECT_OCCURRENCE(Raise_With_Location_And_Msg(Tag_Error, std::string(199, 'f').c_str(), 3, "x"), Tag_Error,
                    std::string(199, 'f'));
}

// A message from a signal handler has no location, and it is still cut at 200: 230 characters
// become 200.
TEST(Exception_Raising, FromSignalHandlerTheMessageIsWhole) {
  EXPECT_OCCURRENCE(Raise_From_Signal_Handler(Storage_Error, "stack overflow"), Storage_Error, "stack overflow");
  EXPECT_OCCURRENCE(Raise_From_Signal_Handler(Constraint_Error, ""), Constraint_Error, "");
  EXPECT_OCCURRENCE(Raise_From_Signal_Handler(Program_Error, std::string(230, 's').c_str()), Program_Error,
                    std::string(200, 's'));
}

TEST(Exception_Raising, SavedOccurrenceSurvivesLaterRaisesAndIsRaisedAgain) {
  const Exception_Occurrence First = Raised_By([] { Rcheck_06("discrete_set", 32); });
  Exception_Occurrence Saved;
  // Saved starts with a message of its own, so the result shows that the save replaced it.
  Saved.Msg_Length = 3;
  std::memcpy(Saved.Msg, "old", 3);
  Save_Occurrence(Saved, First);
  EXPECT_EQ(Exception_Identity(Saved), Constraint_Error);
  // The saved message is the located one Rcheck_06 built.
  EXPECT_EQ(Exception_Message(Saved), "discrete_set:32 invalid data");
  EXPECT_EQ(Saved.Num_Tracebacks, 0);

  // A later raise overwrites the current occurrence, never the copy.
  EXPECT_OCCURRENCE(Raise_Exception(Device_Error, "s-fileio:394"), Device_Error, "s-fileio:394");
  EXPECT_EQ(Exception_Message(Saved), "discrete_set:32 invalid data");

  // Re-raising the copy throws the same identity and message and makes it current again.
  const Exception_Occurrence Again = Raised_By([&] { Reraise_Occurrence_Always(Saved); });
  EXPECT_EQ(Exception_Identity(Again), Constraint_Error);
  EXPECT_EQ(Exception_Message(Again), "discrete_set:32 invalid data");
  EXPECT_EQ(Exception_Identity(Get_Current_Excep()), Constraint_Error);

  // Saving the current occurrence into itself, and re-raising it, change nothing.
  Save_Occurrence(Get_Current_Excep(), Get_Current_Excep());
  EXPECT_EQ(Current_Message(), "discrete_set:32 invalid data");
  EXPECT_OCCURRENCE(Reraise_Occurrence_Always(Get_Current_Excep()), Constraint_Error,
                    "discrete_set:32 invalid data");

  // An empty message stays empty.
  Save_Occurrence(Saved, Raised_By([] { Raise_Exception(Tasking_Error, ""); }));
  // Tasking_Error's full name has no package prefix.
  EXPECT_EQ(Exception_Name(Saved), "TASKING_ERROR");
  EXPECT_EQ(Exception_Message(Saved), "");
}

}  // namespace
