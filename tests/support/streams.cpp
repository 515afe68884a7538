#include "support/streams.hpp"

#include "textio/input.hpp"

namespace orvane::testing {

std::string Rest(File_Type File) {
  std::string Bytes;
  for (int C = Getc(File); C != EOF_Char(); C = Getc(File)) Bytes += static_cast<char>(C);
  return Bytes;
}

}  // namespace orvane::testing
