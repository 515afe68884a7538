// Reading from text channels: characters with line and page marks counted, look-ahead, the end
// tests, line and page skipping, and the choice of the current input channel.
#pragma once

#include "textio/channel.hpp"

namespace orvane {

// Every reading operation (not the raw primitives) starts with the read check: null handle,
// Status_Error "s-fileio:174"; a channel open for output, Mode_Error "s-fileio:176". The forms
// without a channel work on the channel Current_In holds at the moment of the call.
void Check_Read_Status(File_Type File);

// Raw primitives: no check, no counting.
// The end-of-file value, -1; no character equals it.
int EOF_Char();
// The next byte, 0 .. 255, or EOF_Char(). A read error: Device_Error "a-textio:778".
int Getc(File_Type File);
// The next byte left in the stream, or EOF_Char(). Read error: Device_Error "a-textio:962";
// push-back refused: Device_Error "a-textio:967".
int Nextc(File_Type File);
// Pushes Ch back; EOF_Char() is ignored. Refused: Device_Error "a-textio:1792".
void Ungetc(int Ch, File_Type File);

// The next character, passing line marks and (on regular files) page marks.
// End of the input: End_Error "a-textio:409".
void Get(File_Type File, char& Item);
void Get(char& Item);

// The next character without consuming it; code 0 and End_Of_Line true before a line mark, a page
// mark of a regular file, or the end of the input.
void Look_Ahead(File_Type File, char& Item, bool& End_Of_Line);
void Look_Ahead(char& Item, bool& End_Of_Line);

bool End_Of_Line(File_Type File);
bool End_Of_Line();
bool End_Of_Page(File_Type File);
bool End_Of_Page();
bool End_Of_File(File_Type File);
bool End_Of_File();

// Spacing < 1: Constraint_Error "a-textio:1572 explicit raise", before the read check. End of the
// input at the start of a line to pass: End_Error "a-textio:1596".
void Skip_Line(File_Type File, Positive_Count Spacing = 1);
void Skip_Line(Positive_Count Spacing = 1);
// End of the input at the start, with no line mark pending: End_Error "a-textio:1683".
void Skip_Page(File_Type File);
void Skip_Page();

File_Type Current_Input();
File_Type Standard_Input();
// The address of the current input channel's Self field (null when there is none).
File_Type* Current_Input_Ref();
// The address of the process-wide Standard_In.
File_Type* Standard_Input_Ref();
// Read check, then the channel becomes the current input.
void Set_Input(File_Type File);

}  // namespace orvane
