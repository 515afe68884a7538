#include "orvane/textio/input.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "orvane/core/exceptions.hpp"
#include "textio/detail/char_input.hpp"
#include "textio/detail/find_mark.hpp"
#include "textio/detail/stream_calls.hpp"

namespace orvane {

namespace {

constexpr int LM = 10;  // line mark
constexpr int PM = 12;  // page mark, but only on a regular file

bool Is_Page_Mark(File_Type File, int Ch) { return Ch == PM && File->Is_Regular_File; }

// Counts a line mark that has been passed.
void Pass_Line_Mark(File_Type File) {
  File->Col = 1;
  Advance(File->Line);
}

// Counts a page mark that has been passed; the column stays as it is.
void Pass_Page_Mark(File_Type File) {
  File->Line = 1;
  Advance(File->Page);
}

// Answers whether the next character is the end of the input, leaving it in the stream.
bool Next_Is_EOF(File_Type File) { return Nextc(File) == EOF_Char(); }

constexpr int No_Character = -3;  // wanted by Take_If: takes nothing
constexpr int Read_Error = -2;    // given by Take_If for a read error it was told to keep

// Take_If when the stream holds nothing read ahead: reads a character, and pushes it back unless
// it is Wanted.
int Read_And_Take_If(File_Type File, int Wanted, bool Keep_Read_Error) {
  const int Ch = detail::Read_Char(File->Stream);
  if (Ch == EOF && detail::Read_Failed(File->Stream)) {
    if (Keep_Read_Error) return Read_Error;
    Raise_Exception(Device_Error, "a-textio:778");
  }
  if (Ch != Wanted) Ungetc(Ch, File);
  return Ch;
}

// Looks at the next character and takes it from the stream when it is Wanted, leaving any other
// there; gives the character, or EOF at the end of the input. A character the stream holds read
// ahead is seen without a read and a push-back. A read error raises Device_Error "a-textio:778",
// or gives Read_Error with Keep_Read_Error.
inline int Take_If(File_Type File, int Wanted, bool Keep_Read_Error = false) {
  const std::span<const char> Ahead = detail::Buffered(File->Stream);
  if (Ahead.empty()) return Read_And_Take_If(File, Wanted, Keep_Read_Error);
  const int Ch = static_cast<unsigned char>(Ahead[0]);
  if (Ch == Wanted) detail::Consume(File->Stream, 1);
  return Ch;
}

// Counts the line mark just passed (read, or pending and cleared) and passes a page mark right after
// it: held in Before_LM_PM, or next in the stream of a regular file. Keep_Read_Error: a read error
// in that look is left for the next read to meet.
void Pass_Line_End(File_Type File, bool Keep_Read_Error = false) {
  Pass_Line_Mark(File);
  if (File->Before_LM_PM) {
    File->Before_LM_PM = false;
    Pass_Page_Mark(File);
  } else if (File->Is_Regular_File) {
    // On a disk file the end of the input counts as a page mark after the last line.
    const int Ch = Take_If(File, PM, Keep_Read_Error);
    if (Ch == PM || Ch == EOF) Pass_Page_Mark(File);
  }
}

[[noreturn]] void No_Memory_For_Line() { Raise_Out_Of_Memory("textio-input"); }

// Where Read_Line puts the characters of a line. Take gives false when there was no memory for
// them, with nothing taken.
struct Span_Sink {
  char* Next;
  std::size_t Room;
  bool Take(const char* From, std::size_t Length) {
    std::memcpy(Next, From, Length);
    Next += Length;
    Room -= Length;
    return true;
  }
};
struct String_Sink {
  std::string& Item;
  static constexpr std::size_t Room = static_cast<std::size_t>(-1);
  bool Take(const char* From, std::size_t Length) {
    try {
      Item.append(From, Length);  // unchanged when it cannot grow
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
};

// Reads the current line into Into until it has no room left, before the line mark even when the
// mark comes next. Characters are counted, and page marks inside the line passed, as Get does.
// Reaching the line mark, or the end of the input after a last line without one, ends the line: it
// is passed with Pass_Line_End; so is a pending line mark, at once. The end of the input before any
// character or line mark (page marks are passed on the way): End_Error. A read error raises
// Device_Error "a-textio:778", unless Keep_Read_Error and a character was taken or the line mark
// passed: then the line read so far is the result, and the next read meets the error.
//
// The characters come in runs from the bytes the stream holds read ahead, up to the next mark;
// only when it holds none does one come through Read_Char, which fills its buffer again.
template <class Sink>
void Read_Line(File_Type File, Sink& Into, bool Keep_Read_Error) {
  if (File->Before_LM) {
    File->Before_LM = false;
    Pass_Line_End(File, Keep_Read_Error);
    return;
  }
  bool Taken = false;  // a character of the line
  while (Into.Room != 0) {
    const std::span<const char> Ahead = detail::Buffered(File->Stream);
    if (Ahead.empty()) {
      const int Ch = detail::Read_Char(File->Stream);
      if (Ch == EOF) {
        if (detail::Read_Failed(File->Stream)) {
          if (Keep_Read_Error && Taken) return;
          Raise_Exception(Device_Error, "a-textio:778");
        }
        if (!Taken) Raise_Exception(End_Error, "textio-input: no line left to get");
      }
      // A last line without a line mark ends at the end of the input.
      if (Ch == LM || Ch == EOF) {
        Pass_Line_End(File, Keep_Read_Error);
        return;
      }
      if (Is_Page_Mark(File, Ch)) {
        Pass_Page_Mark(File);
        continue;
      }
      const char Item = static_cast<char>(Ch);
      if (!Into.Take(&Item, 1)) {
        Ungetc(Ch, File);
        No_Memory_For_Line();
      }
      Advance(File->Col);
      Taken = true;
      continue;
    }
    const char* const Run = Ahead.data();
    const std::size_t Size = std::min(Ahead.size(), Into.Room);
    const char* const Mark = detail::Find_Mark(Run, Size, File->Is_Regular_File);
    const std::size_t Length = Mark == nullptr ? Size : static_cast<std::size_t>(Mark - Run);
    if (Length != 0) {
      // Taken before they leave the stream: without memory for them, they stay there.
      if (!Into.Take(Run, Length)) No_Memory_For_Line();
      Advance(File->Col, static_cast<long long>(Length));
      Taken = true;
    }
    if (Mark == nullptr) {
      detail::Consume(File->Stream, Length);
      continue;
    }
    const bool Page_Mark = *Mark == PM;
    detail::Consume(File->Stream, Length + 1);
    if (!Page_Mark) {
      Pass_Line_End(File, Keep_Read_Error);
      return;
    }
    Pass_Page_Mark(File);  // inside a line, as Get passes it
  }
}

enum class Look { End_Of_Input, Line_Mark_Taken, Other };

// From the aligned state, the first look of the end tests: a line mark is taken into Before_LM,
// any other character stays in the stream.
Look Take_Line_Mark(File_Type File) {
  const int Ch = Take_If(File, LM);
  if (Ch == EOF) return Look::End_Of_Input;
  if (Ch != LM) return Look::Other;
  File->Before_LM = true;
  return Look::Line_Mark_Taken;
}

}  // namespace

void Check_Read_Status(File_Type File) {
  if (File == nullptr) Raise_Exception(Status_Error, "s-fileio:174");
  if (File->Mode == Out_File || File->Mode == Append_File) Raise_Exception(Mode_Error, "s-fileio:176");
}

int EOF_Char() { return EOF; }

// The reads take no lock: the system runs one thread, so the stream lock that getc takes on every
// character would guard against nobody. ungetc runs once per item and keeps its lock.
int Getc(File_Type File) {
  const int Ch = detail::Read_Char(File->Stream);
  // The platform read gives EOF for a read error too; only the error indicator tells them apart.
  if (Ch == EOF && detail::Read_Failed(File->Stream)) Raise_Exception(Device_Error, "a-textio:778");
  return Ch;
}

int Nextc(File_Type File) {
  // A character the stream holds read ahead is seen without the read and the push-back.
  if (const std::span<const char> Ahead = detail::Buffered(File->Stream); !Ahead.empty())
    return static_cast<unsigned char>(Ahead[0]);
  const int Ch = detail::Read_Char(File->Stream);
  if (Ch == EOF) {
    if (detail::Read_Failed(File->Stream)) Raise_Exception(Device_Error, "a-textio:962");
    return EOF;
  }
  if (std::ungetc(Ch, File->Stream) == EOF) Raise_Exception(Device_Error, "a-textio:967");
  return Ch;
}

void Ungetc(int Ch, File_Type File) {
  if (Ch == EOF) return;
  if (std::ungetc(Ch, File->Stream) == EOF) Raise_Exception(Device_Error, "a-textio:1792");
}

namespace detail {

int Get_Unchecked(File_Type File) {
  if (File->Before_LM) {
    File->Before_LM = false;
    File->Col = 1;
    if (File->Before_LM_PM) {
      File->Before_LM_PM = false;
      Pass_Page_Mark(File);
    } else {
      Advance(File->Line);
    }
  }
  for (;;) {
    const int Ch = Getc(File);
    if (Ch == EOF) Raise_Exception(End_Error, "a-textio:409");
    if (Ch == LM) {
      Pass_Line_Mark(File);
    } else if (Is_Page_Mark(File, Ch)) {
      Pass_Page_Mark(File);
    } else {
      Advance(File->Col);
      return Ch;
    }
  }
}

int Get_Past_Blanks(File_Type File) {
  int Ch;
  do Ch = Get_Unchecked(File);
  while (Ch == ' ' || Ch == '\t');
  return Ch;
}

}  // namespace detail

void Get(File_Type File, char& Item) {
  Check_Read_Status(File);
  Item = static_cast<char>(detail::Get_Unchecked(File));
}
void Get(char& Item) { Get(Current_In, Item); }

void Look_Ahead(File_Type File, char& Item, bool& End_Of_Line) {
  Check_Read_Status(File);
  if (File->Before_LM) {
    Item = '\0';
    End_Of_Line = true;
    return;
  }
  const int Ch = Nextc(File);
  if (Ch == LM || Ch == EOF || Is_Page_Mark(File, Ch)) {
    Item = '\0';
    End_Of_Line = true;
  } else {
    Item = static_cast<char>(Ch);
    End_Of_Line = false;
  }
}
void Look_Ahead(char& Item, bool& End_Of_Line) { Look_Ahead(Current_In, Item, End_Of_Line); }

bool End_Of_Line(File_Type File) {
  Check_Read_Status(File);
  if (File->Before_LM) return true;
  const int Ch = Take_If(File, No_Character);
  // A page mark with no line mark before it does not end the line here.
  return Ch == EOF || Ch == LM;
}
bool End_Of_Line() { return End_Of_Line(Current_In); }

bool End_Of_Page(File_Type File) {
  Check_Read_Status(File);
  if (!File->Is_Regular_File) return false;
  if (File->Before_LM) {
    if (File->Before_LM_PM) return true;
  } else {
    const Look First = Take_Line_Mark(File);
    if (First != Look::Line_Mark_Taken) return First == Look::End_Of_Input;
  }
  // The page mark, if there is one, stays in the stream: the line mark is already held in the
  // flag and only one character may be pushed back.
  const int Ch = Nextc(File);
  return Ch == PM || Ch == EOF;
}
bool End_Of_Page() { return End_Of_Page(Current_In); }

bool End_Of_File(File_Type File) {
  Check_Read_Status(File);
  if (File->Before_LM && File->Before_LM_PM) return Next_Is_EOF(File);
  if (!File->Before_LM) {
    const Look First = Take_Line_Mark(File);
    if (First != Look::Line_Mark_Taken) return First == Look::End_Of_Input;
  }
  const int Ch = Take_If(File, File->Is_Regular_File ? PM : No_Character);
  if (Ch == EOF) return true;
  if (Ch != PM || !File->Is_Regular_File) return false;
  File->Before_LM_PM = true;
  return Next_Is_EOF(File);
}
bool End_Of_File() { return End_Of_File(Current_In); }

void Skip_Line(File_Type File, Positive_Count Spacing) {
  if (Spacing < 1) Rcheck_04("a-textio", 1572);
  Check_Read_Status(File);
  for (Positive_Count K = 1; K <= Spacing; ++K) {
    if (File->Before_LM) {
      // The pending line mark is the one passed; a pending page mark is counted below.
      File->Before_LM = false;
    } else {
      int Ch = Getc(File);
      if (Ch == EOF) Raise_Exception(End_Error, "a-textio:1596");
      // A last line without a line mark ends at the end of the input.
      while (Ch != LM && Ch != EOF) Ch = Getc(File);
    }
    Pass_Line_End(File);
  }
}
void Skip_Line(Positive_Count Spacing) { Skip_Line(Current_In, Spacing); }

void Skip_Page(File_Type File) {
  Check_Read_Status(File);
  int Ch;
  if (File->Before_LM_PM) {
    File->Before_LM = File->Before_LM_PM = false;
    Advance(File->Page);
    File->Line = File->Col = 1;
    return;
  }
  if (File->Before_LM) {
    File->Before_LM = File->Before_LM_PM = false;
    Ch = Getc(File);
  } else {
    Ch = Getc(File);
    if (Ch == EOF) Raise_Exception(End_Error, "a-textio:1683");
  }
  // The end of the input counts as the page mark.
  while (Ch != EOF && !Is_Page_Mark(File, Ch)) Ch = Getc(File);
  Advance(File->Page);
  File->Line = File->Col = 1;
}
void Skip_Page() { Skip_Page(Current_In); }

void Get_Line(File_Type File, std::span<char> Item, std::size_t& Last) {
  Check_Read_Status(File);
  if (Item.empty()) {
    Last = 0;
    return;
  }
  Span_Sink Into{Item.data(), Item.size()};
  Read_Line(File, Into, false);
  Last = Item.size() - Into.Room;
}
void Get_Line(std::span<char> Item, std::size_t& Last) { Get_Line(Current_In, Item, Last); }

void Get_Line(File_Type File, std::string& Item) {
  Check_Read_Status(File);
  Item.clear();
  String_Sink Into{Item};
  Read_Line(File, Into, true);
}
void Get_Line(std::string& Item) { Get_Line(Current_In, Item); }

std::string Get_Line(File_Type File) {
  std::string Line;
  Get_Line(File, Line);
  return Line;
}
std::string Get_Line() { return Get_Line(Current_In); }

File_Type Current_Input() { return Current_In; }
File_Type Standard_Input() { return Standard_In; }

File_Type* Current_Input_Ref() { return Current_In == nullptr ? nullptr : &Current_In->Self; }
File_Type* Standard_Input_Ref() { return &Standard_In; }

void Set_Input(File_Type File) {
  Check_Read_Status(File);
  Current_In = File;
}

}  // namespace orvane
