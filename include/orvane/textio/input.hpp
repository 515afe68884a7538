// Reading from text channels: characters with line and page marks counted, look-ahead, the end
// tests, line and page skipping, and the choice of the current input channel.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "orvane/textio/channel.hpp"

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

// Reads the characters of the current line into Item until Item is full or the line ends, and sets
// Last to the number stored: the index (from 1) of the last one, 0 when none. Characters are counted,
// and a page mark inside a line of a regular file passed, as Get does. Reaching the line mark (or a
// pending one, or the end of the input after a last line without one) ends the line: it is passed
// as Skip_Line(File, 1) passes it, with a page mark right after it on a regular file, where the end
// of the input counts as one. A full Item stops before the line mark, even when the mark comes
// next: the rest of the line, its mark included, is left for the next call, which then gives
// Last = 0. An empty Item reads nothing. Nothing pending, and the end of the input before any
// character or line mark: End_Error "textio-input: no line left to get", with page marks passed on
// the way counted, as Get counts them. A read error: Device_Error "a-textio:778", with Last
// unchanged; characters already stored stay in Item and counted.
void Get_Line(File_Type File, std::span<char> Item, std::size_t& Last);
void Get_Line(std::span<char> Item, std::size_t& Last);
// The whole current line into Item, of any length, its end passed and End_Error raised as above.
// Item is emptied first and keeps its capacity, so a loop over one string allocates only for a
// line longer than any before it. A read error after characters were taken (or after the line
// mark was passed) is not raised: Item holds the characters taken, counted in Col, the line mark
// not passed when the error came before it, and the next read meets the error. With nothing taken
// it is raised: Device_Error "a-textio:778". No memory to grow Item: Storage_Error "textio-input:
// out of memory", with the characters taken before in Item and counted.
void Get_Line(File_Type File, std::string& Item);
void Get_Line(std::string& Item);
// The same, as a new string.
std::string Get_Line(File_Type File);
std::string Get_Line();

File_Type Current_Input();
File_Type Standard_Input();
// The address of the current input channel's Self field (null when there is none).
File_Type* Current_Input_Ref();
// The address of the process-wide Standard_In.
File_Type* Standard_Input_Ref();
// Read check, then the channel becomes the current input.
void Set_Input(File_Type File);

}  // namespace orvane
