// Writing to text channels: characters, strings, line and page marks, with column, line and page
// counting and optional line and page lengths; the choice of the current output and error channels.
#pragma once

#include <cstddef>
#include <string_view>

#include "orvane/textio/channel.hpp"

namespace orvane {

// Every writing operation starts with the write check: null handle, Status_Error "s-fileio:187";
// a channel open for input, Mode_Error "s-fileio:189". The forms without a channel work on the
// channel Current_Out designates at the moment of the call.

// One character. A full bounded line is ended first. Write failure: Device_Error "a-textio:1052"
// ("a-textio:1069" for the form without a channel).
void Put(File_Type File, char Item);
void Put(char Item);
// A string: one block write on unbounded lines (failure: Device_Error "s-fileio:1083"), otherwise
// character by character, broken at the line length.
void Put(File_Type File, std::string_view Item);
void Put(std::string_view Item);

// Put of Item, then New_Line: a line of text with its line mark, broken at the line length as Put
// breaks it, and with the errors of the two.
void Put_Line(File_Type File, std::string_view Item);
void Put_Line(std::string_view Item);

// Spacing line marks; Spacing < 1: Constraint_Error "a-textio:901 explicit raise", before any check.
void New_Line(File_Type File, Positive_Count Spacing = 1);
void New_Line(Positive_Count Spacing = 1);
// Ends the current page: FF alone on an empty line that is not the page's first, else LF then FF.
void New_Page(File_Type File);
void New_Page();

// Negative: Constraint_Error "a-textio:1511 explicit raise" / "a-textio:1544 explicit raise".
void Set_Line_Length(File_Type File, Count To);
void Set_Line_Length(Count To);
void Set_Page_Length(File_Type File, Count To);
void Set_Page_Length(Count To);
Count Line_Length(File_Type File);
Count Line_Length();
Count Page_Length(File_Type File);
Count Page_Length();

// Open check only: null handle, Status_Error "s-fileio:163".
Count Col(File_Type File);
Count Col();
Count Line(File_Type File);
Count Line();
Count Page(File_Type File);
Count Page();

// Move the output position forward: a smaller column goes to the next line, a smaller line to the
// next page. Set_Col: To < 1, Constraint_Error "a-textio:1339 explicit raise"; beyond a bounded
// line, Layout_Error "a-textio:1352". Set_Line: To < 1, "a-textio:1466 explicit raise"; beyond a
// bounded page, Layout_Error "a-textio:1477".
void Set_Col(File_Type File, Positive_Count To);
void Set_Col(Positive_Count To);
void Set_Line(File_Type File, Positive_Count To);
void Set_Line(Positive_Count To);

// Failure: Device_Error "s-fileio:394".
void Flush(File_Type File);
void Flush();

File_Type Current_Output();
File_Type Current_Error();
File_Type Standard_Output();
File_Type Standard_Error();
// The address of the current channel's Self field; the channel must be open.
File_Type* Current_Output_Ref();
File_Type* Current_Error_Ref();
// The address of the process-wide Standard_Out / Standard_Err.
File_Type* Standard_Output_Ref();
File_Type* Standard_Error_Ref();
// Write check, then the channel becomes the current output (error) channel.
void Set_Output(File_Type File);
void Set_Error(File_Type File);

// Raw writes, no check and no counting. Putc failure: Device_Error "a-textio:1194"; Write_Buf
// failure (Length > 0): Device_Error "s-fileio:1083".
void Putc(int Ch, File_Type File);
void Write_Buf(AFCB* File, const void* Buf, std::size_t Length);

// Ends an unfinished output line (Col /= 1) with one line mark before a close or a reset; nothing
// else, so a file in which nothing was written stays empty.
void Terminate_Line(File_Type File);

}  // namespace orvane
