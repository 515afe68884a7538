/*
 * Writes characters, strings and line and page marks to text channels while keeping each channel's
 * column, line and page counters in step with what was written. Put wraps to a new line when the
 * column passes a nonzero Line_Length. New_Line and New_Page write the marks and reset the
 * counters, and Set_Col and Set_Line move forward by writing blanks or marks through those same
 * calls. Every overload without a file acts on Current_Out, which Set_Output changes. A failed
 * write raises Device_Error.
 */
#include "orvane/textio/output.hpp"

#include <cstring>
#include <span>

#include "orvane/core/exceptions.hpp"
#include "textio/detail/stream_calls.hpp"

namespace orvane {

namespace {

constexpr int LM = 10;  // line mark
constexpr int PM = 12;  // page mark

// False when the character was not written. An unbuffered channel writes to its descriptor
// itself; a buffered one through the stream's buffer without its lock (the system runs one thread),
// which costs a few instructions a character.
inline bool Write_Char(AFCB* File, int Ch) {
  if (File->Is_Unbuffered) {
    const unsigned char Byte = static_cast<unsigned char>(Ch);
    return detail::Write_Descriptor(File->Stream, &Byte, 1);
  }
  return detail::Write_Char(Ch, File->Stream);
}

// Failure is the text of the Device_Error, so each public Put reports its own; with Line_Length 80
// and Col 81, a new line is started first and the character lands in column 1.
void Put_Char(File_Type File, char Item, const char* Failure) {
  Check_Write_Status(File);
  // A Line_Length of 0 means lines are unbounded and never wrap.
  if (File->Line_Length != 0 && File->Col > File->Line_Length) New_Line(File, 1);
  if (!Write_Char(File, static_cast<unsigned char>(Item))) Raise_Exception(Device_Error, Failure);
  Advance(File->Col);
}

bool Is_Output(File_Type File) { return File->Mode == Out_File || File->Mode == Append_File; }

}  // namespace

// Writes the byte without touching Col, Line or Page; New_Line and New_Page update those
// themselves.
void Putc(int Ch, File_Type File) {
  if (!Write_Char(File, Ch)) Raise_Exception(Device_Error, "a-textio:1194");
}

void Write_Buf(AFCB* File, const void* Buf, std::size_t Length) {
  const bool Written = File->Is_Unbuffered ? detail::Write_Descriptor(File->Stream, Buf, Length)
                                           : detail::Write_Block(Buf, Length, File->Stream);
  // fwrite with an empty block returns 0, not 1, so a false result counts as a failure only when
  // there was something to write.
  if (!Written && Length != 0) Raise_Exception(Device_Error, "s-fileio:1083");
}

void Put(File_Type File, char Item) { Put_Char(File, Item, "a-textio:1052"); }
void Put(char Item) { Put_Char(Current_Out, Item, "a-textio:1069"); }

void Put(File_Type File, std::string_view Item) {
  Check_Write_Status(File);
  if (Item.empty()) return;
  // Without a line bound nothing can wrap, so the whole string is one block write and Col moves by
  // its length; with a bound each character goes through Put, so a wrap can fall mid-string.
  if (File->Line_Length == 0) {
    Write_Buf(File, Item.data(), Item.size());
    Advance(File->Col, static_cast<long long>(Item.size()));
  } else {
    for (char C : Item) Put(File, C);
  }
}
void Put(std::string_view Item) { Put(Current_Out, Item); }

void Put_Line(File_Type File, std::string_view Item) {
  Check_Write_Status(File);
  // On unbounded lines and pages the line and its mark go into the stream's buffer at once when
  // they fit there: what Put and New_Line write, without a call per part.
  if (File->Line_Length == 0 && File->Page_Length == 0 && !File->Is_Unbuffered) {
    const std::span<char> Room = detail::Write_Room(File->Stream);
    // Strictly less, to leave a byte for the mark: a room of 10 takes an item of at most 9. An
    // empty Write_Room always falls back to the calls below.
    if (Item.size() < Room.size()) {
      std::memcpy(Room.data(), Item.data(), Item.size());
      Room[Item.size()] = static_cast<char>(LM);
      detail::Commit(File->Stream, Item.size() + 1);
      Advance(File->Line);
      File->Col = 1;
      return;
    }
  }
  Put(File, Item);
  New_Line(File, 1);
}
void Put_Line(std::string_view Item) { Put_Line(Current_Out, Item); }

void New_Line(File_Type File, Positive_Count Spacing) {
  // Spacing below 1 raises Constraint_Error before the channel is checked.
  if (Spacing < 1) Rcheck_04("a-textio", 901);
  Check_Write_Status(File);
  for (Positive_Count K = 1; K <= Spacing; ++K) {
    Putc(LM, File);
    Advance(File->Line);
    if (File->Page_Length != 0 && File->Line > File->Page_Length) {
      Putc(PM, File);
      File->Line = 1;
      Advance(File->Page);
    }
  }
  File->Col = 1;
}
void New_Line(Positive_Count Spacing) { New_Line(Current_Out, Spacing); }

void New_Page(File_Type File) {
  Check_Write_Status(File);
  if (File->Col != 1 || File->Line == 1) Putc(LM, File);
  Putc(PM, File);
  File->Line = 1;
  Advance(File->Page);
  File->Col = 1;
}
void New_Page() { New_Page(Current_Out); }

void Set_Line_Length(File_Type File, Count To) {
  // A negative length raises Constraint_Error, and 0 makes lines unbounded.
  if (To < 0) Rcheck_04("a-textio", 1511);
  Check_Write_Status(File);
  File->Line_Length = To;
}
void Set_Line_Length(Count To) { Set_Line_Length(Current_Out, To); }

void Set_Page_Length(File_Type File, Count To) {
  if (To < 0) Rcheck_04("a-textio", 1544);
  Check_Write_Status(File);
  File->Page_Length = To;
}
void Set_Page_Length(Count To) { Set_Page_Length(Current_Out, To); }

Count Line_Length(File_Type File) {
  Check_Write_Status(File);
  return File->Line_Length;
}
Count Line_Length() { return Line_Length(Current_Out); }

Count Page_Length(File_Type File) {
  Check_Write_Status(File);
  return File->Page_Length;
}
Count Page_Length() { return Page_Length(Current_Out); }

Count Col(File_Type File) {
  Check_File_Open(File);
  return File->Col;
}
Count Col() { return Col(Current_Out); }

Count Line(File_Type File) {
  Check_File_Open(File);
  return File->Line;
}
Count Line() { return Line(Current_Out); }

Count Page(File_Type File) {
  Check_File_Open(File);
  return File->Page;
}
Count Page() { return Page(Current_Out); }

void Set_Col(File_Type File, Positive_Count To) {
  if (To < 1) Rcheck_04("a-textio", 1339);
  Check_File_Open(File);
  if (!Is_Output(File)) return;
  if (File->Line_Length != 0 && To > File->Line_Length) Raise_Exception(Layout_Error, "a-textio:1352");
  // Going back ends the line first: from Col 10 to 4, a new line and then three blanks bring Col
  // to 4.
  if (To < File->Col) New_Line(File, 1);
  while (File->Col < To) Put(File, ' ');
}
void Set_Col(Positive_Count To) { Set_Col(Current_Out, To); }

void Set_Line(File_Type File, Positive_Count To) {
  if (To < 1) Rcheck_04("a-textio", 1466);
  Check_File_Open(File);
  if (!Is_Output(File) || To == File->Line) return;
  if (File->Page_Length != 0 && To > File->Page_Length) Raise_Exception(Layout_Error, "a-textio:1477");
  // Going back starts a new page, then line marks follow until Line reaches To.
  if (To < File->Line) New_Page(File);
  while (File->Line < To) New_Line(File, 1);
}
void Set_Line(Positive_Count To) { Set_Line(Current_Out, To); }

void Flush(File_Type File) {
  Check_Write_Status(File);
  if (std::fflush(File->Stream) != 0) Raise_Exception(Device_Error, "s-fileio:394");
}
void Flush() { Flush(Current_Out); }

File_Type Current_Output() { return Current_Out; }
File_Type Current_Error() { return Current_Err; }
File_Type Standard_Output() { return Standard_Out; }
File_Type Standard_Error() { return Standard_Err; }
// Null when there is no current channel, rather than an address computed from nothing.
File_Type* Current_Output_Ref() { return Current_Out ? &Current_Out->Self : nullptr; }
File_Type* Current_Error_Ref() { return Current_Err ? &Current_Err->Self : nullptr; }
File_Type* Standard_Output_Ref() { return &Standard_Out; }
File_Type* Standard_Error_Ref() { return &Standard_Err; }

void Set_Output(File_Type File) {
  Check_Write_Status(File);
  Current_Out = File;
}

void Set_Error(File_Type File) {
  Check_Write_Status(File);
  Current_Err = File;
}

// Every channel, named or standard, follows the standard channels' rule: a file in which nothing
// was written stays empty, so an empty file copied line by line gives an empty file.
void Terminate_Line(File_Type File) {
  Check_File_Open(File);
  // An input file is left alone; a mark is written only when Col is past 1.
  if (File->Mode == In_File) return;
  if (File->Col != 1) New_Line(File, 1);
}

}  // namespace orvane
