// Uses the library as another project would: its own enumeration, a set over it, enumeration
// output through the program frame, and an occurrence caught by identity and message.
#include <cstdint>
#include <string_view>

#include <orvane/core/exceptions.hpp>
#include <orvane/frame/startup.hpp>
#include <orvane/names/images.hpp>
#include <orvane/orvane.hpp>
#include <orvane/sets/discrete_set.hpp>
#include <orvane/textio/enumeration_io.hpp>
#include <orvane/textio/output.hpp>

using namespace orvane;

namespace {

enum class Colour : std::uint8_t { Red, Green, Blue };
constexpr std::string_view Colour_Names = "REDGREENBLUE";
constexpr std::uint8_t Colour_Starts[] = {1, 4, 9, 13};

std::string_view Colour_Image(Colour C) {
  return Image_Enumeration_8(static_cast<int>(C), Colour_Names, Colour_Starts);
}

using Colour_Set = Discrete_Set<Colour, Colour::Blue>;
constinit Enumeration_IO<Colour> Colour_IO(5, Colour_Image, nullptr, "colour:1", "colour:2");

// Writes "red     green   " and a line mark, then the message of a rejected element.
void Body() {
  const Colour_Set::Set_Type Warm = Colour_Set::Empty_Set + Colour::Red + Colour::Green;
  for (Colour C : {Colour::Red, Colour::Green, Colour::Blue})
    if (Colour_Set::Is_Member(Warm, C)) Colour_IO.Put(C, 8, Lower_Case);
  New_Line();
  try {
    (void)(Warm + static_cast<Colour>(3));
  } catch (const Exception_Occurrence& X) {
    if (Exception_Identity(X) == Constraint_Error) Put(Exception_Message(X));
  }
  New_Line();
}

}  // namespace

int main(int argc, char** argv, char** envp) { return Run_Main(argc, argv, envp, Body); }
