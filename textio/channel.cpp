/*
 * Keeps every open text channel in a doubly linked list headed by Open_Files. Open allocates a
 * record, copies its name and pushes it at the head. Close ends the record's pending line, closes
 * its stream unless the record is a system file or the stream is shared, then unlinks it and frees
 * every record that is not a system file. Finalize closes whatever is still listed, and File_Layer
 * runs it as a finalization step. Open_Standard_Channels must run before the standard handles are
 * used: it resets the three static records and chains them.
 */
#include "textio/channel.hpp"

#include <sys/stat.h>

#include <cstring>

#include "runtime/exceptions.hpp"
#include "runtime/finalization.hpp"
#include "textio/output.hpp"

namespace orvane {

namespace {

// Allocated once for the whole run and never released.
constinit Text_AFCB Standard_In_Record;
constinit Text_AFCB Standard_Out_Record;
constinit Text_AFCB Standard_Err_Record;

// Hooks the closing of all listed channels into the finalization step, through File_Layer_Cleanup.
class File_Layer final : public Finalizable {
 public:
  void Finalize() override { orvane::Finalize(); }
};
constinit File_Layer File_Layer_Object;

// Puts a standard record back to its first page, line and column with no links, so a second start
// does not carry state over.
void Make_New(Text_AFCB& Record) {
  Record.Page = Record.Line = Record.Col = 1;
  Record.Line_Length = Record.Page_Length = 0;
  Record.Self = nullptr;
  Record.Before_LM = Record.Before_LM_PM = false;
  Record.Name = Record.Form = {};
  Record.Next = Record.Prev = nullptr;
}

// False when fstat fails too, for example on a descriptor that was closed underneath.
bool Is_Regular(std::FILE* Stream) {
  struct stat Status;
  return fstat(fileno(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

void Unchain(AFCB* File) {
  // A standard record outlives its close, so it can be closed again; unlinked already, it must not
  // take the head of the list with it.
  if (File->Prev == nullptr && Open_Files != File) return;
  if (File->Prev != nullptr)
    File->Prev->Next = File->Next;
  else
    Open_Files = File->Next;
  if (File->Next != nullptr) File->Next->Prev = File->Prev;
  // With both links cleared, a second Unchain of this record returns at the first test and leaves
  // the list alone.
  File->Next = File->Prev = nullptr;
}

bool Is_Chained(const AFCB* File) {
  for (const AFCB* F = Open_Files; F != nullptr; F = F->Next)
    if (F == File) return true;
  return false;
}

void Open_Standard(Text_AFCB& Record, std::FILE* Stream, std::string_view Name, File_Mode Mode) {
  Record.Stream = Stream;
  Record.Name = Name;
  Record.Form = {};
  Record.Mode = Mode;
  Record.Is_Regular_File = Is_Regular(Stream);
  Record.Is_Temporary_File = false;
  Record.Is_System_File = true;
  Record.Is_Text_File = true;
  Record.Access_Method = 'T';
  Record.Self = &Record;
  Record.Is_Unbuffered = false;
}

// An empty name gives a null view, so Release_Text deletes a null pointer; the copy has no
// terminating zero.
std::string_view Copy_Text(std::string_view Text) {
  if (Text.empty()) return {};
  char* Copy = new char[Text.size()];
  std::memcpy(Copy, Text.data(), Text.size());
  return {Copy, Text.size()};
}

void Release_Text(std::string_view& Text) {
  delete[] Text.data();
  Text = {};
}

}  // namespace

File_Type Standard_In = nullptr;
File_Type Standard_Out = nullptr;
File_Type Standard_Err = nullptr;
File_Type Current_In = nullptr;
File_Type Current_Out = nullptr;
File_Type Current_Err = nullptr;
AFCB* Open_Files = nullptr;

// Last is the index of the last byte read: 5 bytes read gives 4, and nothing read gives -1.
void Text_AFCB::Read(std::span<std::byte> Item, Stream_Element_Offset& Last) {
  Last = static_cast<Stream_Element_Offset>(std::fread(Item.data(), 1, Item.size(), Stream)) - 1;
}

void Text_AFCB::Write(std::span<const std::byte> Item) { Write_Buf(this, Item.data(), Item.size()); }

AFCB* Text_AFCB::AFCB_Allocate() { return new Text_AFCB; }

// Current handles naming this record become null before the stream goes, and an unfinished line is
// ended, so "unfinished" is written as "unfinished\n".
void Text_AFCB::AFCB_Close() {
  if (Current_In == this) Current_In = nullptr;
  if (Current_Out == this) Current_Out = nullptr;
  if (Current_Err == this) Current_Err = nullptr;
  Terminate_Line(this);
}

void Text_AFCB::AFCB_Free() { delete this; }

// A null handle means not open (Status_Error); any other handle here is open in the wrong mode
// (Mode_Error).
void detail::Write_Status_Failed(File_Type File) {
  if (File == nullptr) Raise_Exception(Status_Error, "s-fileio:187");
  Raise_Exception(Mode_Error, "s-fileio:189");
}

void Check_File_Open(File_Type File) {
  if (File == nullptr) Raise_Exception(Status_Error, "s-fileio:163");
}

File_Mode Mode(File_Type File) {
  if (File == nullptr) Raise_Exception(Status_Error, "s-fileio:664");
  return File->Mode;
}

bool Is_Open(File_Type File) { return File != nullptr; }

void Chain_File(AFCB* File) {
  File->Next = Open_Files;
  File->Prev = nullptr;
  if (Open_Files != nullptr) Open_Files->Prev = File;
  Open_Files = File;
}

void Make_Unbuffered(AFCB* File) {
  std::setvbuf(File->Stream, nullptr, _IONBF, 0);
  File->Is_Unbuffered = true;
}

// The virtual AFCB_Allocate of a standard record serves only to make a fresh Text_AFCB.
void Open(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name, Shared_Status_Type Shared) {
  // A failed fopen hands over null; a channel on it would fault at its first use.
  if (Stream == nullptr) Raise_Exception(Use_Error, "textio-channel: no stream to open");
  auto* Record = static_cast<Text_AFCB*>(Standard_In_Record.AFCB_Allocate());
  Record->Stream = Stream;
  Record->Name = Copy_Text(Name);
  Record->Mode = Mode;
  Record->Is_Regular_File = Is_Regular(Stream);
  Record->Is_Text_File = true;
  Record->Shared_Status = Shared;
  Record->Access_Method = 'T';
  Record->Self = Record;
  Chain_File(Record);
  File = Record;
}

void Close(File_Type& File) {
  Check_File_Open(File);
  Text_AFCB* Channel = File;
  Channel->AFCB_Close();

  bool Close_Failed = false;
  // A shared stream stays open while another listed record uses the same FILE*, and only
  // Shared_Status Yes asks for the scan.
  if (!Channel->Is_System_File && Channel->Stream != nullptr) {
    bool Shared = false;
    if (Channel->Shared_Status == Shared_Status_Type::Yes) {
      for (const AFCB* F = Open_Files; F != nullptr; F = F->Next)
        if (F != Channel && F->Stream == Channel->Stream) Shared = true;
    }
    if (!Shared) Close_Failed = std::fclose(Channel->Stream) != 0;
  }

  Unchain(Channel);
  if (!Channel->Is_System_File) {
    Release_Text(Channel->Name);
    Release_Text(Channel->Form);
    Channel->AFCB_Free();
  }
  File = nullptr;
  // Raised last, so the record is unlinked and freed and the handle is null even when fclose
  // fails, for example on buffered data the device refuses.
  if (Close_Failed) Raise_Exception(Device_Error, "s-fileio:272");
}

void Finalize() {
  AFCB* File = Open_Files;
  while (File != nullptr) {
    // Next is taken first because Close frees a record that is not a system file.
    AFCB* Next = File->Next;
    File_Type Handle = static_cast<Text_AFCB*>(File);
    Close(Handle);
    File = Next;
  }
}

void Open_Standard_Channels() {
  // A second initialisation in one process starts the standard channels afresh.
  for (Text_AFCB* Record : {&Standard_In_Record, &Standard_Out_Record, &Standard_Err_Record})
    if (Is_Chained(Record)) Unchain(Record);

  for (Text_AFCB* Record : {&Standard_In_Record, &Standard_Out_Record, &Standard_Err_Record}) Make_New(*Record);
  Standard_In = &Standard_In_Record;
  Standard_Out = &Standard_Out_Record;
  Standard_Err = &Standard_Err_Record;
  Current_In = Standard_In;
  Current_Out = Standard_Out;
  Current_Err = Standard_Err;

  Open_Standard(Standard_Err_Record, stderr, "*stderr", Out_File);
  Open_Standard(Standard_In_Record, stdin, "*stdin", In_File);
  Open_Standard(Standard_Out_Record, stdout, "*stdout", Out_File);

  // Each push goes to the head, so the list reads Standard_Err, Standard_Out, Standard_In.
  Chain_File(Standard_In);
  Chain_File(Standard_Out);
  Chain_File(Standard_Err);

  // Output to stdout and stderr reaches the device at once, with no buffer left behind at exit.
  Make_Unbuffered(Standard_Out);
  Make_Unbuffered(Standard_Err);
}

Finalizable& File_Layer_Cleanup() { return File_Layer_Object; }

}  // namespace orvane
