/*
 * Keeps the text channels. Each channel is a Text_AFCB record in a doubly linked list headed by
 * Open_Files. Open_Channel allocates a record, copies its texts and pushes it onto the list. Close
 * ends the pending line through AFCB_Close, then Release_Channel closes the stream, removes a
 * temporary file, unlinks the record and frees it. The three standard records are static and never
 * freed, and Open_Standard_Channels chains them again on each initialisation. Finalize closes
 * whatever is still chained at shutdown and raises either the first failure or the first close
 * failure deferred earlier.
 */
#include "orvane/textio/channel.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "orvane/core/exceptions.hpp"
#include "orvane/core/finalization.hpp"
#include "orvane/textio/output.hpp"
#include "textio/detail/channel_internals.hpp"
#include "textio/detail/platform_files.hpp"

namespace orvane {

namespace {

// Allocated once for the whole run and never released.
constinit Text_AFCB Standard_In_Record;
constinit Text_AFCB Standard_Out_Record;
constinit Text_AFCB Standard_Err_Record;

// Hands the shutdown to this file's Finalize; File_Layer_Cleanup gives out the only instance.
class File_Layer final : public Finalizable {
 public:
  void Finalize() override { orvane::Finalize(); }
};
constinit File_Layer File_Layer_Object;

// The first failure of a close made where nothing could be raised, kept for the shutdown.
Exception_Occurrence Deferred_Failure;
// Set only by the first Defer_Close_Failure; cleared when Finalize raises it and when the standard
// channels are reopened.
bool Has_Deferred_Failure = false;

// Resets position, lengths, texts and links, but not Stream or the flags, which Open_Standard sets
// afterwards.
void Make_New(Text_AFCB& Record) {
  Record.Page = Record.Line = Record.Col = 1;
  Record.Line_Length = Record.Page_Length = 0;
  Record.Self = nullptr;
  Record.Before_LM = Record.Before_LM_PM = false;
  Record.Name = Record.Form = Record.Path = {};
  Record.Next = Record.Prev = nullptr;
  Record.Owner = nullptr;
}

// Without the early return, a record with no Prev that is not the head would take the else branch
// and set Open_Files to its Next, which is null, dropping every channel from the list.
void Unchain(AFCB* File) {
  // A standard record outlives its close, so it can be closed again; unlinked already, it must not
  // take the head of the list with it.
  if (File->Prev == nullptr && Open_Files != File) return;
  if (File->Prev != nullptr)
    File->Prev->Next = File->Next;
  else
    Open_Files = File->Next;
  if (File->Next != nullptr) File->Next->Prev = File->Prev;
  // Cleared links let a second Unchain see the record as already unlinked.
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
  Record.Is_Regular_File = detail::Is_Regular_Stream(Stream);
  Record.Is_Temporary_File = false;
  Record.Is_System_File = true;
  Record.Is_Text_File = true;
  Record.Access_Method = 'T';
  Record.Self = &Record;
  Record.Is_Unbuffered = false;
}

// A copy on the heap; a path copy ends in a NUL, which the view leaves out. Throws std::bad_alloc.
std::string_view Copy_Text(std::string_view Text, bool With_Nul = false) {
  // An empty text gets a view with null data, and delete[] on that null pointer in Release_Text
  // does nothing.
  if (Text.empty()) return {};
  char* Copy = new char[Text.size() + (With_Nul ? 1 : 0)];
  std::memcpy(Copy, Text.data(), Text.size());
  if (With_Nul) Copy[Text.size()] = '\0';
  return {Copy, Text.size()};
}

// Only for views made by Copy_Text. The reset makes a second release delete null.
void Release_Text(std::string_view& Text) {
  delete[] Text.data();
  Text = {};
}

// After a failed shutdown the channels left open keep their streams, but not their temporary files.
void Remove_Temporary_Files() {
  // Relies on Path ending in a NUL, which Open_Channel guarantees by copying it with With_Nul.
  for (const AFCB* F = Open_Files; F != nullptr; F = F->Next)
    if (F->Is_Temporary_File) detail::Remove_Path(F->Path.data());
}

}  // namespace

File_Type Standard_In = nullptr;
File_Type Standard_Out = nullptr;
File_Type Standard_Err = nullptr;
File_Type Current_In = nullptr;
File_Type Current_Out = nullptr;
File_Type Current_Err = nullptr;
AFCB* Open_Files = nullptr;

void Text_AFCB::Read(std::span<std::byte> Item, Stream_Element_Offset& Last) {
  // Last is the index of the last byte read: asking for 10 bytes and getting 4 gives 3, and
  // getting none gives -1.
  Last = static_cast<Stream_Element_Offset>(std::fread(Item.data(), 1, Item.size(), Stream)) - 1;
}

void Text_AFCB::Write(std::span<const std::byte> Item) { Write_Buf(this, Item.data(), Item.size()); }

AFCB* Text_AFCB::AFCB_Allocate() { return new Text_AFCB; }

void Text_AFCB::AFCB_Close() {
  // Drops any current channel pointing here before the line is ended; if Terminate_Line throws,
  // Close still releases the record.
  detail::Forget_Current(this);
  Terminate_Line(this);
}

void Text_AFCB::AFCB_Free() { delete this; }

void detail::Write_Status_Failed(File_Type File) {
  // A null handle means not open; otherwise the channel is open but in the wrong mode.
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

// Release_Channel nulls the handle it closes, so non-null is the whole test.
bool Is_Open(File_Type File) { return File != nullptr; }

void Chain_File(AFCB* File) {
  // Pushes at the head, so Finalize closes channels newest first.
  File->Next = Open_Files;
  File->Prev = nullptr;
  if (Open_Files != nullptr) Open_Files->Prev = File;
  Open_Files = File;
}

void Make_Unbuffered(AFCB* File) {
  // setvbuf belongs before any other operation on the stream, which is why Open_Standard_Channels
  // calls this while setting up.
  std::setvbuf(File->Stream, nullptr, _IONBF, 0);
  File->Is_Unbuffered = true;
}

namespace detail {

void Check_Not_Open(File_Type File) {
  // Opening over an open handle would lose the only handle of that channel.
  if (File != nullptr) Raise_Exception(Status_Error, "textio-channel: the handle is open already");
}

void Open_Channel(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name, std::string_view Path,
                  bool Temporary, Shared_Status_Type Shared) {
  Text_AFCB* Record = nullptr;
  try {
    // Goes through the static record only to reach the record type's allocator.
    Record = static_cast<Text_AFCB*>(Standard_In_Record.AFCB_Allocate());
    Record->Name = Copy_Text(Name);
    Record->Path = Copy_Text(Path, true);
  } catch (const std::bad_alloc&) {
    // If AFCB_Allocate threw, Record is still null and there is nothing to undo.
    if (Record != nullptr) {
      Release_Text(Record->Name);
      Record->AFCB_Free();
    }
    Raise_Out_Of_Memory("textio-channel");
  }
  // These fields are set and the record chained only after every copy has succeeded, so a failed
  // open leaves the list unchanged.
  Record->Stream = Stream;
  Record->Mode = Mode;
  Record->Is_Regular_File = Is_Regular_Stream(Stream);
  Record->Is_Temporary_File = Temporary;
  Record->Is_Text_File = true;
  Record->Shared_Status = Shared;
  Record->Access_Method = 'T';
  Record->Self = Record;
  Chain_File(Record);
  File = Record;
}

void Forget_Current(File_Type File) {
  if (Current_In == File) Current_In = nullptr;
  if (Current_Out == File) Current_Out = nullptr;
  if (Current_Err == File) Current_Err = nullptr;
}

bool Release_Channel(File_Type& File) {
  Text_AFCB* Channel = File;
  bool Close_Failed = false;
  if (!Channel->Is_System_File && Channel->Stream != nullptr) {
    bool Shared = false;
    // A shared stream stays open while another chained record uses it; the last one to close it
    // closes the stream.
    if (Channel->Shared_Status == Shared_Status_Type::Yes) {
      for (const AFCB* F = Open_Files; F != nullptr; F = F->Next)
        if (F != Channel && F->Stream == Channel->Stream) Shared = true;
    }
    if (!Shared) Close_Failed = !Close_Stream(Channel->Stream);
  }
  // The temporary file goes even when the stream failed to close.
  if (Channel->Is_Temporary_File) Remove_Path(Channel->Path.data());

  Unchain(Channel);
  if (Channel->Owner != nullptr) *Channel->Owner = nullptr;
  Channel->Owner = nullptr;
  // Standard records keep their texts and storage, so they can be reopened later.
  if (!Channel->Is_System_File) {
    Release_Text(Channel->Name);
    Release_Text(Channel->Form);
    Release_Text(Channel->Path);
    Channel->AFCB_Free();
  }
  File = nullptr;
  // False only when the stream close failed; the record is released either way.
  return !Close_Failed;
}

void Defer_Close_Failure(Exception_Id Id, std::string_view Message) {
  if (Has_Deferred_Failure) return;
  Has_Deferred_Failure = true;
  Deferred_Failure = Exception_Occurrence{};
  Deferred_Failure.Id = Id;
  // The message is cut to the occurrence's fixed buffer.
  Deferred_Failure.Msg_Length = static_cast<int>(std::min<std::size_t>(Message.size(), Exception_Msg_Max_Length));
  std::memcpy(Deferred_Failure.Msg, Message.data(), static_cast<std::size_t>(Deferred_Failure.Msg_Length));
}

std::string_view Display_Name(File_Type File) { return File->Name.empty() ? File->Path : File->Name; }

Shown_Name Show_Name(std::string_view Name) {
  Shown_Name Shown;
  auto Append = [&Shown](std::string_view Part) {
    for (char C : Part) {
      const auto Code = static_cast<unsigned char>(C);
      // Control bytes and DEL become '?', so a name cannot break the message it appears in.
      Shown.Text[Shown.Length++] = Code < 0x20 || Code == 0x7F ? '?' : C;
    }
  };
  if (Name.size() <= Shown_Name::Max) {
    Append(Name);
    return Shown;
  }
  // Both ends matter: the start says where, the end which file. A cut never splits a UTF-8
  // sequence: each part starts on the first byte of a character.
  constexpr std::string_view Gap = "...";
  constexpr std::size_t Head = (Shown_Name::Max - Gap.size()) / 2;
  auto Is_Continuation = [](char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; };
  std::size_t Head_End = Head;
  while (Head_End > 0 && Is_Continuation(Name[Head_End])) --Head_End;
  std::size_t Tail_Start = Name.size() - (Shown_Name::Max - Gap.size() - Head);
  while (Tail_Start < Name.size() && Is_Continuation(Name[Tail_Start])) ++Tail_Start;
  Append(Name.substr(0, Head_End));
  Append(Gap);
  Append(Name.substr(Tail_Start));
  return Shown;
}

std::string_view Join(std::span<char> Text, std::initializer_list<std::string_view> Parts) {
  std::size_t Length = 0;
  for (std::string_view Part : Parts) {
    // Each part is cut to the space left. With a 10-byte buffer, "abcdef" and "ghijk" join to
    // "abcdefghij".
    Part = Part.substr(0, Text.size() - Length);
    std::memcpy(Text.data() + Length, Part.data(), Part.size());
    Length += Part.size();
  }
  return {Text.data(), Length};
}

void Raise_With_Name(Exception_Id Id, std::string_view Before, std::string_view Name, std::string_view After) {
  const Shown_Name Shown = Show_Name(Name);
  char Text[Exception_Msg_Max_Length];
  Raise_Exception(Id, Join(Text, {Before, "\"", Shown.View(), "\"", After}));
}

}  // namespace detail

void Open(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name, Shared_Status_Type Shared) {
  detail::Check_Not_Open(File);
  // A failed fopen hands over null; a channel on it would fault at its first use.
  if (Stream == nullptr) Raise_Exception(Use_Error, "textio-channel: no stream to open");
  detail::Open_Channel(File, Mode, Stream, Name, "", false, Shared);
}

void Close(File_Type& File) {
  Check_File_Open(File);
  try {
    File->AFCB_Close();
  } catch (const Exception_Occurrence&) {
    // Closed all the same; the failure to end the line goes on as it was raised.
    detail::Release_Channel(File);
    throw;
  }
  // Reached only when AFCB_Close succeeded; a failed stream close becomes Device_Error.
  if (!detail::Release_Channel(File)) Raise_Exception(Device_Error, "s-fileio:272");
}

void Finalize() {
  Exception_Occurrence Failure;
  bool Failed = false;
  try {
    AFCB* File = Open_Files;
    while (File != nullptr) {
      // Read before Close, which frees File.
      AFCB* Next = File->Next;
      File_Type Handle = static_cast<Text_AFCB*>(File);
      Close(Handle);
      File = Next;
    }
  } catch (const Exception_Occurrence& X) {
    Save_Occurrence(Failure, X);
    Failed = true;
  }
  // The first failure stops the loop. The channels still chained keep their streams, but their
  // temporary files are removed before the occurrence is raised again.
  if (Failed) {
    Remove_Temporary_Files();
    Reraise_Occurrence_Always(Failure);
  }
  // A deferred failure is raised only when every close here succeeded.
  if (Has_Deferred_Failure) {
    Has_Deferred_Failure = false;
    Save_Occurrence(Failure, Deferred_Failure);
    Reraise_Occurrence_Always(Failure);
  }
}

void Forget_Owners_Within(const void* Low, const void* High) {
  const auto In = [Low, High](const void* Address) {
    // The range is half-open, [Low, High). std::less orders even unrelated pointers.
    return std::less_equal<const void*>()(Low, Address) && std::less<const void*>()(Address, High);
  };
  for (AFCB* F = Open_Files; F != nullptr; F = F->Next) {
    auto* Channel = static_cast<Text_AFCB*>(F);
    if (Channel->Owner != nullptr && In(Channel->Owner)) Channel->Owner = nullptr;
  }
}

void Open_Standard_Channels() {
  // A second initialisation in one process starts the standard channels afresh.
  for (Text_AFCB* Record : {&Standard_In_Record, &Standard_Out_Record, &Standard_Err_Record})
    if (Is_Chained(Record)) Unchain(Record);
  Has_Deferred_Failure = false;

  for (Text_AFCB* Record : {&Standard_In_Record, &Standard_Out_Record, &Standard_Err_Record}) Make_New(*Record);
  Standard_In = &Standard_In_Record;
  Standard_Out = &Standard_Out_Record;
  Standard_Err = &Standard_Err_Record;
  Current_In = Standard_In;
  Current_Out = Standard_Out;
  Current_Err = Standard_Err;

  // Runs after Make_New, which would otherwise clear the names set here.
  Open_Standard(Standard_Err_Record, stderr, "*stderr", Out_File);
  Open_Standard(Standard_In_Record, stdin, "*stdin", In_File);
  Open_Standard(Standard_Out_Record, stdout, "*stdout", Out_File);

  Chain_File(Standard_In);
  Chain_File(Standard_Out);
  Chain_File(Standard_Err);

  Make_Unbuffered(Standard_Out);
  Make_Unbuffered(Standard_Err);
}

Finalizable& File_Layer_Cleanup() { return File_Layer_Object; }

}  // namespace orvane
