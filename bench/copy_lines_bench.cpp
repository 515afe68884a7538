// The line copies that bench/micro.sh measures against bench/copy_lines_c.c: FORM FROM TO copies
// the file FROM to TO line by line with one form of Get_Line and Put_Line. FORM is "string" (a new
// string a line, the README's loop), "reuse" (one string kept for every line) or "span" (a 64 KiB
// buffer, as the C copy's; a longer line comes in pieces, written without a line mark but the last).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "orvane/core/command_line.hpp"
#include "orvane/frame/startup.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/named_files.hpp"
#include "orvane/textio/output.hpp"
#include "orvane/textio/owned_file.hpp"

namespace {

using namespace orvane;

std::string Argument(int N) {
  std::string Text(static_cast<std::size_t>(Len_Arg(N)), '\0');
  Fill_Arg(Text.data(), N);
  return Text;
}

char Buffer[65536];

void Copy() {
  if (Arg_Count() != 4) {
    Put_Line(Standard_Error(), "usage: copy_lines_bench string|reuse|span FROM TO");
    Set_Exit_Status(2);
    return;
  }
  const std::string Form = Argument(1);
  Owned_File In, Out;
  Open(In, In_File, Argument(2));
  Create(Out, Out_File, Argument(3));
  if (Form == "string") {
    while (!End_Of_File(In)) Put_Line(Out, Get_Line(In));
  } else if (Form == "reuse") {
    std::string Line;
    while (!End_Of_File(In)) {
      Get_Line(In, Line);
      Put_Line(Out, Line);
    }
  } else {
    std::size_t Last;
    while (!End_Of_File(In)) {
      Get_Line(In, Buffer, Last);
      const std::string_view Piece(Buffer, Last);
      // A full buffer leaves the line mark for the next call, which then gives the rest.
      if (Last < sizeof Buffer)
        Put_Line(Out, Piece);
      else
        Put(Out, Piece);
    }
  }
}

}  // namespace

int main(int argc, char** argv, char** envp) { return Run_Main(argc, argv, envp, Copy); }
