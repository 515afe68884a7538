#include "orvane/textio/input.hpp"

#include <cstdio>
#include <string>

#include "orvane/core/exceptions.hpp"
#include "textio/detail/char_input.hpp"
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

// Counts the line mark just passed (read, or pending and cleared) and passes a page mark right after
// it: held in Before_LM_PM, or next in the stream of a regular file.
void Pass_Line_End(File_Type File) {
  Pass_Line_Mark(File);
  if (File->Before_LM_PM) {
    File->Before_LM_PM = false;
    Pass_Page_Mark(File);
  } else if (File->Is_Regular_File) {
    // On a disk file the end of the input counts as a page mark after the last line.
    const int Ch = Getc(File);
    if (Ch == PM || Ch == EOF)
      Pass_Page_Mark(File);
    else
      Ungetc(Ch, File);
  }
}

// Stores the characters of the current line into Item, at most Room of them, and returns how many.
// Ended: it reached the line mark or the end of the input and passed them. At_Start: the call
// begins the line's reading, so a pending line mark ends the line, and the end of the input before
// any character or line mark (page marks are passed as Get passes them) is an End_Error.
std::size_t Read_Line(File_Type File, char* Item, std::size_t Room, bool At_Start, bool& Ended) {
  Ended = false;
  if (At_Start && File->Before_LM) {
    File->Before_LM = false;
    Pass_Line_End(File);
    Ended = true;
    return 0;
  }
  std::size_t Stored = 0;
  bool First_Read = At_Start;
  while (Stored < Room) {
    const int Ch = Getc(File);
    if (Ch == EOF && First_Read) Raise_Exception(End_Error, "textio-input: no line left to get");
    // A last line without a line mark ends at the end of the input.
    if (Ch == LM || Ch == EOF) {
      Pass_Line_End(File);
      Ended = true;
      break;
    }
    if (Is_Page_Mark(File, Ch)) {
      Pass_Page_Mark(File);  // inside a line, as Get passes it
      continue;
    }
    First_Read = false;
    Item[Stored++] = static_cast<char>(Ch);
    Advance(File->Col);
  }
  return Stored;
}

enum class Look { End_Of_Input, Line_Mark_Taken, Other };

// From the aligned state, the first look of the end tests: a line mark is taken into Before_LM,
// any other character is pushed back.
Look Take_Line_Mark(File_Type File) {
  const int Ch = Getc(File);
  if (Ch == EOF) return Look::End_Of_Input;
  if (Ch != LM) {
    Ungetc(Ch, File);
    return Look::Other;
  }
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
  const int Ch = Getc(File);
  if (Ch == EOF) return true;
  Ungetc(Ch, File);
  // A page mark with no line mark before it does not end the line here.
  return Ch == LM;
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
  const int Ch = Getc(File);
  if (Ch == EOF) return true;
  if (Is_Page_Mark(File, Ch)) {
    File->Before_LM_PM = true;
    return Next_Is_EOF(File);
  }
  Ungetc(Ch, File);
  return false;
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
  bool Ended;
  Last = Item.empty() ? 0 : Read_Line(File, Item.data(), Item.size(), true, Ended);
}
void Get_Line(std::span<char> Item, std::size_t& Last) { Get_Line(Current_In, Item, Last); }

std::string Get_Line(File_Type File) {
  Check_Read_Status(File);
  std::string Line;
  bool Ended = false;
  for (bool At_Start = true; !Ended; At_Start = false) {
    char Part[256];
    Line.append(Part, Read_Line(File, Part, sizeof Part, At_Start, Ended));
  }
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
