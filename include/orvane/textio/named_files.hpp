// Channels on files named by the caller: creating, opening, resetting and deleting them, temporary
// files, and the name and form a channel was opened with.
#pragma once

#include <string>
#include <string_view>

#include "orvane/textio/channel.hpp"

namespace orvane {

// Every message below names the file in double quotes (a temporary file by its path), with control
// characters shown as '?' and a name longer than 120 characters cut to its first and last characters
// around "...". The only form this system knows is the empty one.
//
// Create and Open check, in this order, and raise with File left as it is:
// - File already designates a channel: Status_Error "textio-channel: the handle is open already";
// - a form other than "": Use_Error `textio-named_files: unknown form: "FORM"`;
// - the name names no file: Name_Error `textio-named_files: no such file or directory: "NAME"` (the
//   file, or a directory on its path, is missing) or `textio-named_files: bad name: "NAME"` (empty in
//   Open, a NUL inside, too long, a component that is no directory, a loop of links);
// - the file cannot be used: Use_Error `textio-named_files: is a directory: "NAME"`,
//   `textio-named_files: no permission: "NAME"` (access refused, read-only file system) or
//   `textio-named_files: cannot open: "NAME"` (anything else, such as no descriptor left).
// A channel that opens goes on Open_Files with its counters at 1, and is closed by Close, Delete or
// the shutdown like any other; Close ends an unfinished output line, and a file in which nothing
// was written stays empty. The file is found again by its absolute path, taken when it opens, so
// Reset, Delete and the removal of a temporary file reach the same file after a change of working
// directory. Memory running out: Storage_Error "textio-named_files: out of memory" (or
// "textio-channel: out of memory"), with nothing left open.

// Makes the file Name, or empties it when it exists, and opens a channel on it: In_File reads,
// Inout_File reads and writes, Out_File and Append_File write. An empty Name makes a temporary
// file, readable by its owner only, in the directory TMPDIR names or else /tmp; it is removed when
// the channel is closed or deleted, or at the shutdown, and Name(File) stays empty. No temporary
// file can be made: Use_Error "textio-named_files: cannot make a temporary file".
void Create(File_Type& File, File_Mode Mode = Out_File, std::string_view Name = "", std::string_view Form = "");

// Opens a channel on the existing file Name: In_File reads from the start, Inout_File reads and
// writes from the start, Out_File empties the file and writes from the start, Append_File writes at
// its end. A directory is refused in every mode.
void Open(File_Type& File, File_Mode Mode, std::string_view Name, std::string_view Form = "");

// Goes back to the start of the file with Mode as the channel's mode: Page, Line and Col become 1
// and a pending line or page mark is dropped; the line and page lengths stay. First an output
// channel ends its unfinished line as Close does and hands over its buffer (failure: the Device_Error
// of the write, or "s-fileio:394" of the flush). Then, in the same mode, In_File and Inout_File read
// from the start, Out_File empties the file and Append_File writes at its end; in another mode the
// file is opened again by its path (a temporary file too) as Open opens it, Out_File emptying it.
// Null handle: Status_Error "s-fileio:163". A standard channel or one on a stream the caller opened:
// Use_Error `textio-named_files: not opened by name: "NAME"`. A file that cannot go back to its start
// (a pipe opened by name): Use_Error `textio-named_files: cannot reset: "NAME"`. Opening again fails:
// the errors of Open. Each of these leaves the channel open in its old mode and at its old position.
// A failed close of the old stream, once the new one is in place: Device_Error "s-fileio:272".
void Reset(File_Type File, File_Mode Mode);
// Reset in the channel's own mode.
void Reset(File_Type File);

// Closes the channel and removes its file, whatever the file held. The unfinished line is not
// ended and a failed close of the stream is ignored: the data goes with the file. Null handle:
// Status_Error "s-fileio:163"; a standard channel or one on a stream the caller opened: Use_Error
// `textio-named_files: not opened by name: "NAME"`, the channel left open. The file cannot be
// removed: Use_Error `textio-named_files: cannot delete: "NAME"`, raised with the channel closed.
void Delete(File_Type& File);

// The name and the form the channel was opened with, as given: empty for a temporary file,
// "*stdin", "*stdout" and "*stderr" for the standard channels. A copy, which outlives the channel.
// Null handle: Status_Error "s-fileio:163".
std::string Name(File_Type File);
std::string Form(File_Type File);

}  // namespace orvane
