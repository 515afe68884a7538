/*
 * Owned_File holds a File_Type and closes it when destroyed or overwritten. The channel's Owner
 * field points back at the wrapper's Handle member, so Own runs after every change of Handle: a
 * move, Create or Open. Disown clears that pointer and hands the channel out.
 */
#include "orvane/textio/owned_file.hpp"

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/named_files.hpp"
#include "textio/detail/channel_internals.hpp"

namespace orvane {

// Other is left empty so its destructor closes nothing; Own then points Owner at this object's
// member.
Owned_File::Owned_File(Owned_File&& Other) noexcept : Handle(Other.Handle) {
  Other.Handle = nullptr;
  Own();
}

Owned_File& Owned_File::operator=(Owned_File&& Other) noexcept {
  // Without this check a self-move would close the very channel it keeps.
  if (this != &Other) {
    Close_Quietly();
    Handle = Other.Handle;
    Other.Handle = nullptr;
    Own();
  }
  return *this;
}

Owned_File::~Owned_File() { Close_Quietly(); }

File_Type Owned_File::Disown() noexcept {
  const File_Type File = Handle;
  if (File != nullptr) File->Owner = nullptr;
  Handle = nullptr;
  return File;
}

void Owned_File::Own() noexcept {
  if (Handle != nullptr) Handle->Owner = &Handle;
}

void Owned_File::Close_Quietly() noexcept {
  if (Handle == nullptr) return;
  // Taken now: a failed stream close releases the record with its name.
  const detail::Shown_Name Shown = detail::Show_Name(detail::Display_Name(Handle));
  // Close takes the channel off Open_Files whatever fails, and raises nothing but occurrences.
  try {
    orvane::Close(Handle);
  } catch (const Exception_Occurrence& X) {
    char Text[Exception_Msg_Max_Length];
    detail::Defer_Close_Failure(
        Exception_Identity(X),
        detail::Join(Text, {"textio-owned_file: closing \"", Shown.View(), "\" failed: ", Exception_Message(X)}));
  }
}

void Create(Owned_File& File, File_Mode Mode, std::string_view Name, std::string_view Form) {
  Create(File.Handle, Mode, Name, Form);
  File.Own();
}

void Open(Owned_File& File, File_Mode Mode, std::string_view Name, std::string_view Form) {
  Open(File.Handle, Mode, Name, Form);
  File.Own();
}

void Open(Owned_File& File, File_Mode Mode, std::FILE* Stream, std::string_view Name, Shared_Status_Type Shared) {
  Open(File.Handle, Mode, Stream, Name, Shared);
  File.Own();
}

void Close(Owned_File& File) { Close(File.Handle); }

void Delete(Owned_File& File) { Delete(File.Handle); }

}  // namespace orvane
