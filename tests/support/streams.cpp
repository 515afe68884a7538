/*
 * Support for channel tests: Rest reads what is left of a channel's stream, Close_Every_Channel
 * empties Open_Files between tests, and the fixtures open the standard channels in SetUp and close
 * everything in TearDown. Channel_Files keeps the paths it creates and removes those files once
 * its channels are closed.
 */
#include "support/streams.hpp"

#include <cstdio>
#include <stdexcept>

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/input.hpp"
#include "support/files.hpp"

namespace orvane::testing {

std::string Rest(File_Type File) {
  std::string Bytes;
  // Reads byte by byte until Getc gives EOF_Char; every other value is kept as one byte.
  for (int C = Getc(File); C != EOF_Char(); C = Getc(File)) Bytes += static_cast<char>(C);
  return Bytes;
}

void Close_Every_Channel() {
  while (Open_Files != nullptr) {
    AFCB* Head = Open_Files;
    File_Type Handle = static_cast<Text_AFCB*>(Head);
    Handle->Mode = In_File;  // nothing more is written on the way out
    try {
      Close(Handle);
    } catch (const Exception_Occurrence&) {
    }
    // A Close that failed without taking Head off the list would make this loop forever, so the
    // loop stops instead.
    if (Open_Files == Head) break;
  }
  Open_Standard_Channels();
}

bool Is_On_Open_Files(const AFCB* File) {
  for (const AFCB* F = Open_Files; F != nullptr; F = F->Next)
    if (F == File) return true;
  return false;
}

void Channel_Fixture::SetUp() { Open_Standard_Channels(); }

void Channel_Fixture::TearDown() { Close_Every_Channel(); }

void Channel_Files::TearDown() {
  // The channels are closed before their files are removed.
  Channel_Fixture::TearDown();
  for (const std::string& Path : Paths) std::remove(Path.c_str());
}

std::string Channel_Files::New_Path(const std::string& Content) {
  Paths.push_back(New_File("orvane_output_", Content));
  return Paths.back();
}

File_Type Channel_Files::Open_On(std::FILE* Stream, File_Mode Mode, bool Unbuffered) {
  EXPECT_NE(Stream, nullptr);
  // EXPECT_NE only records the failure; the throw ends the test before Open is given a null
  // stream.
  if (Stream == nullptr) throw std::runtime_error("fopen failed");
  File_Type File = nullptr;
  Open(File, Mode, Stream);
  if (Unbuffered) Make_Unbuffered(File);
  return File;
}

File_Type Channel_Files::Open_Out(const std::string& Path, File_Mode Mode, const char* How) {
  return Open_On(std::fopen(Path.c_str(), (std::string(How) + "b").c_str()), Mode);
}

File_Type Channel_Files::Open_On_Closed_Descriptor(bool Unbuffered) {
  File_Type File = Open_On(std::fopen(New_Path().c_str(), "wb"), Append_File, Unbuffered);
  Close_Descriptor_Under(File->Stream);
  return File;
}

}  // namespace orvane::testing
