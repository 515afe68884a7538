// Fuzz target: Get(File, Item) of Fruit_IO, Car_IO and Boolean_IO, again and again, over a channel
// on a regular file or a pipe holding fuzz-chosen bytes. After each Get the value or error, the
// page, line and column, and the next character left on the channel must be those the reading
// rules give; the position never moves back.
//
// Input: byte 0 picks the source (bit 0: regular file) and the instance ((byte 0 >> 1) mod 3); the
// rest is what the channel holds.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "driver/orvane.hpp"
#include "enumeration_model.hpp"
#include "orvane/textio/input.hpp"

namespace {

using namespace orvane;
using namespace orvane::fuzzing;
// The model's own character classes, not the library's of the same names.
using orvane::fuzzing::Is_Digit;
using orvane::fuzzing::Is_Graphic;
using orvane::fuzzing::Is_Letter;

constexpr int LM = 10;
constexpr int PM = 12;
constexpr int End = -1;

// The channel as the reading rules see it, and one literal read from it.
struct Channel_Model {
  std::span<const std::uint8_t> Data;
  bool Regular;
  std::size_t Next = 0;
  int Page = 1, Line = 1, Col = 1;

  int Getc() { return Next < Data.size() ? Data[Next++] : End; }
  void Ungetc(int C) {
    if (C != End) --Next;
  }

  // The one-character Get: passes marks, counts the character. End_Error is reported as End.
  int Get_Char() {
    for (;;) {
      const int C = Getc();
      if (C == End) return End;
      if (C == LM) {
        ++Line;
        Col = 1;
      } else if (C == PM && Regular) {
        ++Page;
        Line = 1;
      } else {
        ++Col;
        return C;
      }
    }
  }

  std::string Get(const Instance_Model& I) {
    int C;
    do {
      C = Get_Char();
      if (C == End) return Raised(End_Error, "a-textio:409");
    } while (Is_Blank(C));
    Ungetc(C);
    --Col;

    // The whole literal, however long: one that does not fit the width names nothing.
    std::string Buf;
    auto Store = [&](int Ch) {
      ++Col;
      Buf.push_back(static_cast<char>(Ch));
    };
    C = Getc();
    if (C == Quote) {
      Store(C);
      C = Getc();
      if (!Is_Graphic(C)) {
        Ungetc(C);
      } else {
        Store(C);
        C = Getc();
        if (C == Quote)
          Store(C);
        else
          Ungetc(C);
      }
    } else if (Is_Letter(C)) {
      for (;;) {
        Store(static_cast<unsigned char>(Upper(static_cast<char>(C))));
        C = Getc();
        if (C == End) break;
        if (Is_Letter(C) || Is_Digit(C)) continue;
        if (C == '_' && Buf.back() != '_') continue;
        break;
      }
      Ungetc(C);
    } else {
      Ungetc(C);
    }
    const int Position = static_cast<int>(Buf.size()) <= I.Width ? Position_Named(I, Buf) : -1;
    if (Position < 0) return Raised(Data_Error, I.Channel_Message);
    return "position " + std::to_string(Position);
  }
};

template <class Enum>
void Check(const Enumeration_IO<Enum>& IO, const Instance_Model& I, std::span<const std::uint8_t> Data,
           bool Regular) {
  Input_Channel Channel(Data, Regular);
  const File_Type File = Channel.File;
  Channel_Model M{Data, Regular};
  for (int Round = 0; Round < 64; ++Round) {
    const auto Before = std::make_tuple(File->Page, File->Line, File->Col);
    const std::size_t Was_At = M.Next;
    std::string Outcome;
    try {
      Enum Item;
      IO.Get(File, Item);
      Outcome = "position " + std::to_string(static_cast<int>(Item));
    } catch (const Exception_Occurrence& X) {
      Outcome = Raised(X);
    }
    const std::string Expected = M.Get(I);
    FUZZ_CHECK(Outcome == Expected);
    FUZZ_CHECK(File->Page == M.Page && File->Line == M.Line && File->Col == M.Col);
    FUZZ_CHECK(std::make_tuple(File->Page, File->Line, File->Col) >= Before);
    FUZZ_CHECK(!File->Before_LM && !File->Before_LM_PM);
    const int Next = M.Next < Data.size() ? Data[M.Next] : End;
    FUZZ_CHECK(Nextc(File) == Next);
    // At the end, or stuck before a character that begins no literal, every later Get is the same.
    if (Expected == Raised(End_Error, "a-textio:409") || M.Next == Was_At) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
  if (Size < 1) return 0;
  const bool Regular = (Bytes[0] & 1) != 0;
  const std::span<const std::uint8_t> Data(Bytes + 1, std::min<std::size_t>(Size - 1, 4096));
  const Instance_Model& I = Instances()[(Bytes[0] >> 1) % 3];
  switch ((Bytes[0] >> 1) % 3) {
    case 0: Check(Fruit_IO, I, Data, Regular); break;
    case 1: Check(Car_IO, I, Data, Regular); break;
    default: Check(Boolean_IO, I, Data, Regular); break;
  }
  return 0;
}
