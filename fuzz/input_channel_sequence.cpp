// Fuzz target: a sequence of reading operations, chosen by the input, over bytes chosen by the
// input, on a regular file or a pipe. Every result, raised error, counter and input flag is
// compared with a small model of the channel written here, and the bytes left unread at the end
// must be the model's.
//
// Input: byte 0 picks the source (bit 0: regular file), byte 1 the number of data bytes, then the
// data, then one byte per operation.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.hpp"
#include "orvane/textio/input.hpp"

namespace {

using namespace orvane;
using orvane::fuzzing::Raised;

constexpr int LM = 10;
constexpr int PM = 12;
constexpr int End = -1;

// The channel as the reading rules describe it: a byte source with one character of push-back,
// the counters, and the two flags that give the three input states.
struct Model {
  std::span<const std::uint8_t> Data;
  std::size_t Next = 0;  // index of the next byte the stream gives
  bool Regular;
  int Page = 1, Line = 1, Col = 1;
  bool Before_LM = false, Before_LM_PM = false;

  int Getc() { return Next < Data.size() ? Data[Next++] : End; }
  // Push-back is only ever of the character read last.
  void Ungetc(int C) {
    if (C != End) --Next;
  }
  int Nextc() const { return Next < Data.size() ? Data[Next] : End; }
  bool Is_PM(int C) const { return C == PM && Regular; }
  // At the end of the data with no mark pending, every operation has one outcome and changes
  // nothing, so each needs checking there only once.
  bool Settled() const { return Next == Data.size() && !Before_LM; }

  std::string Get() {
    if (Before_LM) {
      Before_LM = false;
      Col = 1;
      if (Before_LM_PM) {
        Before_LM_PM = false;
        Line = 1;
        ++Page;
      } else {
        ++Line;
      }
    }
    for (;;) {
      const int C = Getc();
      if (C == End) return Raised(End_Error, "a-textio:409");
      if (C == LM) {
        ++Line;
        Col = 1;
      } else if (Is_PM(C)) {
        ++Page;
        Line = 1;
      } else {
        ++Col;
        return "char " + std::to_string(C);
      }
    }
  }

  std::string Look_Ahead() {
    if (Before_LM) return "char 0 eol";
    const int C = Nextc();
    if (C == LM || C == End || Is_PM(C)) return "char 0 eol";
    return "char " + std::to_string(C);
  }

  bool End_Of_Line() {
    if (Before_LM) return true;
    const int C = Getc();
    if (C == End) return true;
    Ungetc(C);
    return C == LM;
  }

  bool End_Of_Page() {
    if (!Regular) return false;
    if (Before_LM && Before_LM_PM) return true;
    if (!Before_LM) {
      const int C = Getc();
      if (C == End) return true;
      if (C != LM) {
        Ungetc(C);
        return false;
      }
      Before_LM = true;
    }
    const int C = Nextc();
    return C == PM || C == End;
  }

  bool End_Of_File() {
    if (Before_LM && Before_LM_PM) return Nextc() == End;
    if (!Before_LM) {
      const int C = Getc();
      if (C == End) return true;
      if (C != LM) {
        Ungetc(C);
        return false;
      }
      Before_LM = true;
    }
    const int C = Getc();
    if (C == End) return true;
    if (Is_PM(C)) {
      Before_LM_PM = true;
      return Nextc() == End;
    }
    Ungetc(C);
    return false;
  }

  std::string Skip_Line(int Spacing) {
    if (Spacing < 1) return Raised(Constraint_Error, "a-textio:1572 explicit raise");
    for (int K = 0; K < Spacing; ++K) {
      if (Before_LM) {
        Before_LM = false;
      } else {
        int C = Getc();
        if (C == End) return Raised(End_Error, "a-textio:1596");
        while (C != LM && C != End) C = Getc();
      }
      Col = 1;
      ++Line;
      if (Before_LM_PM) {
        ++Page;
        Line = 1;
        Before_LM_PM = false;
      } else if (Regular) {
        const int C = Getc();
        if (C == PM || C == End) {
          ++Page;
          Line = 1;
        } else {
          Ungetc(C);
        }
      }
    }
    return "skipped";
  }

  std::string Skip_Page() {
    if (Before_LM_PM) {
      Before_LM = Before_LM_PM = false;
      ++Page;
      Line = Col = 1;
      return "skipped";
    }
    int C;
    if (Before_LM) {
      Before_LM = Before_LM_PM = false;
      C = Getc();
    } else {
      C = Getc();
      if (C == End) return Raised(End_Error, "a-textio:1683");
    }
    while (C != End && !Is_PM(C)) C = Getc();
    ++Page;
    Line = Col = 1;
    return "skipped";
  }
};

std::string Truth(bool B) { return B ? "true" : "false"; }

// One operation on the real channel, its outcome in the model's terms.
std::string Perform(int Op, int Spacing, File_Type File) {
  try {
    char Item = 'x';
    bool Eol = false;
    switch (Op) {
      case 0: Get(File, Item); return "char " + std::to_string(static_cast<unsigned char>(Item));
      case 1:
        Look_Ahead(File, Item, Eol);
        return "char " + std::to_string(static_cast<unsigned char>(Item)) + (Eol ? " eol" : "");
      case 2: return Truth(End_Of_Line(File));
      case 3: return Truth(End_Of_Page(File));
      case 4: return Truth(End_Of_File(File));
      case 5: Skip_Line(File, Spacing); return "skipped";
      default: Skip_Page(File); return "skipped";
    }
  } catch (const Exception_Occurrence& X) {
    return Raised(X);
  }
}

std::string Predict(int Op, int Spacing, Model& M) {
  switch (Op) {
    case 0: return M.Get();
    case 1: return M.Look_Ahead();
    case 2: return Truth(M.End_Of_Line());
    case 3: return Truth(M.End_Of_Page());
    case 4: return Truth(M.End_Of_File());
    case 5: return M.Skip_Line(Spacing);
    default: return M.Skip_Page();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
  if (Size < 2) return 0;
  const bool Regular = (Bytes[0] & 1) != 0;
  const std::size_t Length = std::min<std::size_t>(Bytes[1], Size - 2);
  const std::span<const std::uint8_t> Data(Bytes + 2, Length);
  const std::span<const std::uint8_t> Ops(Bytes + 2 + Length, Size - 2 - Length);

  orvane::fuzzing::Input_Channel Channel(Data, Regular);
  const File_Type File = Channel.File;
  Model M{Data, 0, Regular};
  std::bitset<28> Checked_Settled;  // the operations already checked in the settled state
  for (const std::uint8_t Byte : Ops.first(std::min<std::size_t>(Ops.size(), 256))) {
    const int Op = Byte % 7;
    const int Spacing = Byte / 7 % 4;  // 0 tests the count check
    if (M.Settled()) {
      // Repeating them would only repeat their errors, and a throw is most of what one costs.
      if (Checked_Settled[Byte % 28]) continue;
      Checked_Settled[Byte % 28] = true;
    }
    FUZZ_CHECK(Perform(Op, Spacing, File) == Predict(Op, Spacing, M));
    FUZZ_CHECK(File->Page == M.Page && File->Line == M.Line && File->Col == M.Col);
    FUZZ_CHECK(File->Before_LM == M.Before_LM && File->Before_LM_PM == M.Before_LM_PM);
    FUZZ_CHECK(!File->Before_LM_PM || File->Before_LM);
  }
  // What is left in the stream is what the model has not consumed.
  for (int C = Getc(File); C != EOF_Char(); C = Getc(File)) FUZZ_CHECK(C == M.Getc());
  FUZZ_CHECK(M.Getc() == End);
  return 0;
}
