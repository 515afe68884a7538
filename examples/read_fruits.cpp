// Reads fruit names from standard input until it ends and writes, for each, its image and the
// input's page, line and column after the name.
#include <charconv>

#include "driver/orvane.hpp"
#include "orvane/core/exceptions.hpp"
#include "orvane/frame/startup.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/output.hpp"

namespace {

using namespace orvane;

void Put_Number(Count N) {
  char Digits[16];
  const auto Result = std::to_chars(Digits, Digits + sizeof Digits, N);
  Put(std::string_view(Digits, static_cast<std::size_t>(Result.ptr - Digits)));
}

void Read_Fruits() {
  for (;;) {
    Fruit Item;
    try {
      Fruit_IO.Get(Item);
    } catch (const Exception_Occurrence& X) {
      // Only the end of the input ends the run normally; a bad name is reported as unhandled.
      if (Exception_Identity(X) == End_Error) return;
      throw;
    }
    Fruit_IO.Put(Item);
    const File_Type In = Current_Input();
    for (Count N : {Page(In), Line(In), Col(In)}) {
      Put(' ');
      Put_Number(N);
    }
    New_Line();
  }
}

}  // namespace

int main(int argc, char** argv, char** envp) { return orvane::Run_Main(argc, argv, envp, Read_Fruits); }
