#include "support/streams.hpp"

#include "runtime/exceptions.hpp"
#include "textio/input.hpp"

namespace orvane::testing {

std::string Rest(File_Type File) {
  std::string Bytes;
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
    if (Open_Files == Head) break;
  }
  Open_Standard_Channels();
}

void Channel_Fixture::SetUp() { Open_Standard_Channels(); }

void Channel_Fixture::TearDown() { Close_Every_Channel(); }

}  // namespace orvane::testing
