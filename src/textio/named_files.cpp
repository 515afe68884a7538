#include "orvane/textio/named_files.hpp"

#include <new>
#include <string>

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/output.hpp"
#include "textio/detail/channel_internals.hpp"
#include "textio/detail/platform_files.hpp"

namespace orvane {

namespace {

using detail::Open_Failure;
using detail::Raise_With_Name;

constexpr std::string_view Unit_Name = "textio-named_files";
constexpr std::string_view Unit = "textio-named_files: ";

// Text as a string of its own; memory running out is Storage_Error.
std::string Copy_Of(std::string_view Text) {
  try {
    return std::string(Text);
  } catch (const std::bad_alloc&) {
    Raise_Out_Of_Memory(Unit_Name);
  }
}

// The absolute form of Path, so that Reset, Delete and the removal of a temporary file find the
// same file after the working directory changes.
std::string Absolute(const std::string& Path) {
  try {
    return detail::Absolute_Path(Path);
  } catch (const std::bad_alloc&) {
    Raise_Out_Of_Memory(Unit_Name);
  }
}

// Makes the channel on Stream, which this unit opened from Path: when that fails, the stream is
// closed and a temporary file removed, so that nothing is left behind.
void Open_Opened(File_Type& File, File_Mode Mode, std::FILE* Stream, std::string_view Name,
                 const std::string& Path, bool Temporary) {
  try {
    detail::Open_Channel(File, Mode, Stream, Name, Path, Temporary, Shared_Status_Type::No);
  } catch (const Exception_Occurrence&) {
    detail::Close_Stream(Stream);
    if (Temporary) detail::Remove_Path(Path.c_str());
    throw;
  }
}

[[noreturn]] void Raise_About(Exception_Id Id, std::string_view What, std::string_view Name) {
  char Before[64];
  Raise_With_Name(Id, detail::Join(Before, {Unit, What, ": "}), Name);
}

[[noreturn]] void Raise_Open_Failure(Open_Failure Why, std::string_view Name) {
  switch (Why) {
    case Open_Failure::No_Such_File: Raise_About(Name_Error, "no such file or directory", Name);
    case Open_Failure::Bad_Name: Raise_About(Name_Error, "bad name", Name);
    case Open_Failure::Is_Directory: Raise_About(Use_Error, "is a directory", Name);
    case Open_Failure::No_Permission: Raise_About(Use_Error, "no permission", Name);
    case Open_Failure::None:
    case Open_Failure::Other: break;
  }
  Raise_About(Use_Error, "cannot open", Name);
}

void Check_Form(std::string_view Form) {
  if (!Form.empty()) Raise_About(Use_Error, "unknown form", Form);
}

void Check_Opened_By_Name(File_Type File) {
  if (File->Path.empty()) Raise_About(Use_Error, "not opened by name", File->Name);
}

void Open_Named(File_Type& File, File_Mode Mode, std::string_view Name, bool Create) {
  // The platform takes a NUL-terminated path: a NUL inside would silently name another file.
  if (Name.empty() || Name.find('\0') != std::string_view::npos) Raise_About(Name_Error, "bad name", Name);
  const std::string Given = Copy_Of(Name);
  // Resolved before the file is opened, from the same working directory, so that nothing but the
  // channel can fail once the stream is open.
  const std::string Path = Absolute(Given);
  Open_Failure Why;
  std::FILE* Stream = detail::Open_Path(Given.c_str(), Mode, Create, Why);
  if (Stream == nullptr) Raise_Open_Failure(Why, Name);
  Open_Opened(File, Mode, Stream, Name, Path, false);
}

}  // namespace

void Create(File_Type& File, File_Mode Mode, std::string_view Name, std::string_view Form) {
  detail::Check_Not_Open(File);
  Check_Form(Form);
  if (!Name.empty()) return Open_Named(File, Mode, Name, true);
  std::string Path;
  std::FILE* Stream;
  try {
    Stream = detail::Open_Temporary(Mode, Path);
  } catch (const std::bad_alloc&) {
    Raise_Out_Of_Memory(Unit_Name);
  }
  if (Stream == nullptr) Raise_Exception(Use_Error, "textio-named_files: cannot make a temporary file");
  try {
    Path = detail::Absolute_Path(Path);  // TMPDIR may be relative
  } catch (const std::bad_alloc&) {
    detail::Close_Stream(Stream);
    detail::Remove_Path(Path.c_str());
    Raise_Out_Of_Memory(Unit_Name);
  }
  Open_Opened(File, Mode, Stream, "", Path, true);
}

void Open(File_Type& File, File_Mode Mode, std::string_view Name, std::string_view Form) {
  detail::Check_Not_Open(File);
  Check_Form(Form);
  Open_Named(File, Mode, Name, false);
}

void Reset(File_Type File, File_Mode Mode) {
  Check_File_Open(File);
  Check_Opened_By_Name(File);
  if (File->Mode != In_File) {
    Terminate_Line(File);
    if (std::fflush(File->Stream) != 0) Raise_Exception(Device_Error, "s-fileio:394");
  }

  bool Close_Failed = false;
  if (Mode == File->Mode) {
    // Seeking also drops a pushed-back character and the end-of-input indicator.
    const bool Done = (Mode != Out_File || detail::Truncate_Stream(File->Stream)) &&
                      std::fseek(File->Stream, 0, Mode == Append_File ? SEEK_END : SEEK_SET) == 0;
    if (!Done) Raise_About(Use_Error, "cannot reset", detail::Display_Name(File));
  } else {
    Open_Failure Why;
    std::FILE* Stream = detail::Open_Path(File->Path.data(), Mode, false, Why);
    if (Stream == nullptr) Raise_Open_Failure(Why, detail::Display_Name(File));
    Close_Failed = !detail::Close_Stream(File->Stream);
    File->Stream = Stream;
    if (File->Is_Unbuffered) Make_Unbuffered(File);
  }
  File->Mode = Mode;
  File->Is_Regular_File = detail::Is_Regular_Stream(File->Stream);
  File->Page = File->Line = File->Col = 1;
  File->Before_LM = File->Before_LM_PM = false;
  if (Close_Failed) Raise_Exception(Device_Error, "s-fileio:272");
}

void Reset(File_Type File) {
  Check_File_Open(File);
  Reset(File, File->Mode);
}

void Delete(File_Type& File) {
  Check_File_Open(File);
  Check_Opened_By_Name(File);
  const std::string Path = Copy_Of(File->Path);
  const std::string Shown_As = Copy_Of(detail::Display_Name(File));
  File->Is_Temporary_File = false;  // removed below, where a failure is raised
  detail::Forget_Current(File);
  detail::Release_Channel(File);
  if (!detail::Remove_Path(Path.c_str())) Raise_About(Use_Error, "cannot delete", Shown_As);
}

std::string Name(File_Type File) {
  Check_File_Open(File);
  return Copy_Of(File->Name);
}

std::string Form(File_Type File) {
  Check_File_Open(File);
  return Copy_Of(File->Form);
}

}  // namespace orvane
