// Copies the file named by the first argument to the file named by the second, line by line with
// the page marks, and writes each line to standard output after its page and line numbers.
#include <string>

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

void Copy_Lines() {
  if (Arg_Count() != 3) {
    Put_Line(Standard_Error(), "usage: copy_lines FROM TO");
    Set_Exit_Status(2);
    return;
  }
  // An error on the way ends the run with its report; the owners still close both channels.
  Owned_File From, To;
  Open(From, In_File, Argument(1));
  Create(To, Out_File, Argument(2));
  while (!End_Of_File(From)) {
    const std::string Where = std::to_string(Page(From)) + "." + std::to_string(Line(From)) + " ";
    const Count Page_Before = Page(From);
    const std::string Text = Get_Line(From);  // also passes a page mark after the line mark
    Put_Line(To, Text);
    if (Page(From) != Page_Before && !End_Of_File(From)) New_Page(To);
    Put(Where);
    Put_Line(Text);
  }
}

}  // namespace

int main(int argc, char** argv, char** envp) { return orvane::Run_Main(argc, argv, envp, Copy_Lines); }
