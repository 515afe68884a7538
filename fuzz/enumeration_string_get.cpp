// Fuzz target: Get(From, Item, Last) of Fruit_IO, Car_IO and Boolean_IO on fuzz-chosen text with a
// fuzz-chosen first index. A success must name the value whose image is the upper-cased text from
// the first non-blank character to Last, with Last inside From; an error must be the one the
// reading rules give for that text, with Item and Last left as they were.
//
// Input: byte 0 picks the instance (mod 3) and how the first index is chosen, byte 1 tunes it, the
// rest is From.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/orvane.hpp"
#include "enumeration_model.hpp"

namespace {

using namespace orvane;
using namespace orvane::fuzzing;
// The model's own character classes, not the library's of the same names.
using orvane::fuzzing::Is_Digit;
using orvane::fuzzing::Is_Graphic;
using orvane::fuzzing::Is_Letter;

// The outcome the rules give: "position P last L" with L an offset into From, or the error.
std::string Expected(const Instance_Model& I, std::string_view From) {
  const std::size_t Size = From.size();
  auto At = [&](std::size_t K) { return static_cast<int>(static_cast<unsigned char>(From[K])); };
  std::size_t Start = 0;
  while (Start < Size && Is_Blank(At(Start))) ++Start;
  if (Start == Size) return Raised(End_Error, "a-tigeau:452");

  std::size_t Stop;
  if (At(Start) == Quote) {
    if (Start == Size - 1) return Raised(Data_Error, "a-tienau:210");
    Stop = Start + 1;
    if (!Is_Graphic(At(Stop))) return Raised(Data_Error, "a-tienau:229");
    if (Stop == Size - 1) return Raised(Data_Error, "a-tienau:219");
    ++Stop;
    if (At(Stop) != Quote) return Raised(Data_Error, "a-tienau:229");
  } else if (Is_Letter(At(Start))) {
    Stop = Start;
    while (Stop + 1 < Size) {
      const int Next = At(Stop + 1);
      if (!(Is_Letter(Next) || Is_Digit(Next) || (Next == '_' && At(Stop) != '_'))) break;
      ++Stop;
    }
  } else {
    return Raised(Data_Error, "a-tienau:239");
  }
  const int Position = Position_Named(I, From.substr(Start, Stop - Start + 1));
  if (Position < 0) return Raised(Data_Error, I.String_Message);
  return "position " + std::to_string(Position) + " last " + std::to_string(Stop);
}

template <class Enum>
void Check(const Enumeration_IO<Enum>& IO, const Instance_Model& I, std::string_view From, Positive First) {
  const bool Fits = static_cast<long long>(First) + static_cast<long long>(From.size()) - 1 <= INT_MAX;
  const Enum Before = static_cast<Enum>(1);
  Enum Item = Before;
  Positive Last = -7;
  std::string Outcome;
  try {
    IO.Get(From, Item, Last, First);
    FUZZ_CHECK(Last >= First && static_cast<long long>(Last) - First < static_cast<long long>(From.size()));
    Outcome = "position " + std::to_string(static_cast<int>(Item)) + " last " + std::to_string(Last - First);
  } catch (const Exception_Occurrence& X) {
    Outcome = Raised(X);
    FUZZ_CHECK(Item == Before && Last == -7);
    // An index space beyond Positive is refused before anything is read.
    if (!Fits) {
      FUZZ_CHECK(Exception_Identity(X) == Constraint_Error);
      return;
    }
  }
  FUZZ_CHECK(Fits);
  FUZZ_CHECK(Outcome == Expected(I, From));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
  if (Size < 2) return 0;
  const std::string_view From(reinterpret_cast<const char*>(Bytes + 2), Size - 2);
  const long long Length = static_cast<long long>(From.size());
  long long First = 1;
  switch (Bytes[0] / 3 % 4) {
    case 0: break;
    case 1: First = 1 + Bytes[1] * 37; break;
    case 2: First = INT_MAX - Length + 1 - Bytes[1] % 2; break;  // ends at or just before the top
    default: First = INT_MAX - Bytes[1]; break;                  // may not fit
  }
  First = std::clamp<long long>(First, 1, INT_MAX);
  const Instance_Model& I = Instances()[Bytes[0] % 3];
  switch (Bytes[0] % 3) {
    case 0: Check(Fruit_IO, I, From, static_cast<Positive>(First)); break;
    case 1: Check(Car_IO, I, From, static_cast<Positive>(First)); break;
    default: Check(Boolean_IO, I, From, static_cast<Positive>(First)); break;
  }
  return 0;
}
