// Fuzz target: a sequence of reading operations, chosen by the input, over bytes chosen by the
// input, on a regular file or a pipe, and Put_Line of the lines read to an output file. Every
// result, raised error, counter and input flag is compared with a small model of the channel
// written here; the bytes left unread at the end and the bytes written must be the model's.
//
// Input: byte 0 picks the source (bit 0: regular file) and the buffers of the two streams (bits 1-3
// the input's size, bits 4-6 the output's, bit 7 a line-buffered output), so that lines cross
// the ends of the buffers; byte 1 the number of data bytes, then the data, then one byte per
// operation: the operation is the byte modulo 11, its parameter the byte divided by 11 (the lines
// Skip_Line passes, modulo 4; the length of Get_Line's span).
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/output.hpp"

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
      Pass_Line_End();
    }
    return "skipped";
  }

  // Counts a line mark passed and passes a page mark right after it, the end of a regular file
  // counting as one.
  void Pass_Line_End() {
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

  // The characters of the line, at most Room of them, into Text; its end passed as Skip_Line
  // passes it, page marks inside it as Get passes them.
  std::string Get_Line(std::size_t Room, std::string& Text) {
    Text.clear();
    if (Room == 0) return "line []";
    if (Before_LM) {
      Before_LM = false;
      Pass_Line_End();
      return "line []";
    }
    bool Taken = false;
    while (Text.size() < Room) {
      const int C = Getc();
      if (C == End && !Taken) return Raised(End_Error, "textio-input: no line left to get");
      if (C == LM || C == End) {
        Pass_Line_End();
        break;
      }
      if (Is_PM(C)) {
        ++Page;
        Line = 1;
        continue;
      }
      Text += static_cast<char>(C);
      ++Col;
      Taken = true;
    }
    return "line [" + Text + "]";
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

constexpr int Operations = 11;
enum { Get_Line_Span = 7, Get_Line_String = 8, Get_Line_Into = 9, Put_Line_Op = 10 };

// The lines read and written: the text of the last Get_Line, which Put_Line writes.
struct Lines {
  std::string Last;
  std::string Written;  // what the output holds
  int Output_Line = 1;  // the output's Line
};

// One operation on the real channels, its outcome in the model's terms.
std::string Perform(int Op, int Parameter, File_Type File, File_Type Out, Lines& Got) {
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
      case 5: Skip_Line(File, Parameter % 4); return "skipped";
      case 6: Skip_Page(File); return "skipped";
      case Get_Line_Span: {
        // One byte more than the span, to see that nothing is written past it.
        std::vector<char> Buffer(static_cast<std::size_t>(Parameter) + 1, '*');
        std::size_t Last = 999;
        Get_Line(File, std::span<char>(Buffer.data(), static_cast<std::size_t>(Parameter)), Last);
        FUZZ_CHECK(Last <= static_cast<std::size_t>(Parameter) && Buffer.back() == '*');
        Got.Last.assign(Buffer.data(), Last);
        return "line [" + Got.Last + "]";
      }
      case Get_Line_String: Got.Last = Get_Line(File); return "line [" + Got.Last + "]";
      case Get_Line_Into: Get_Line(File, Got.Last); return "line [" + Got.Last + "]";
      default: Put_Line(Out, Got.Last); return "put";
    }
  } catch (const Exception_Occurrence& X) {
    return Raised(X);
  }
}

std::string Predict(int Op, int Parameter, Model& M, Lines& Expected) {
  switch (Op) {
    case 0: return M.Get();
    case 1: return M.Look_Ahead();
    case 2: return Truth(M.End_Of_Line());
    case 3: return Truth(M.End_Of_Page());
    case 4: return Truth(M.End_Of_File());
    case 5: return M.Skip_Line(Parameter % 4);
    case 6: return M.Skip_Page();
    case Get_Line_Span: {
      // The span form leaves what it has not stored in its span, the strings are emptied.
      std::string Text;
      const std::string Result = M.Get_Line(static_cast<std::size_t>(Parameter), Text);
      if (Result.starts_with("line")) Expected.Last = Text;
      return Result;
    }
    case Get_Line_String:
    case Get_Line_Into: {
      std::string Text;
      const std::string Result = M.Get_Line(static_cast<std::size_t>(-1), Text);
      if (Result.starts_with("line") || Op == Get_Line_Into) Expected.Last = Text;
      return Result;
    }
    default:
      Expected.Written += Expected.Last + '\n';
      ++Expected.Output_Line;
      return "put";
  }
}

// The sizes of stream buffer that byte 0 chooses from: the usual one, and some that put the ends
// of the buffer inside lines and between marks.
constexpr std::size_t Buffer_Sizes[] = {4096, 1, 2, 3, 5, 8, 16, 64};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
  if (Size < 2) return 0;
  const bool Regular = (Bytes[0] & 1) != 0;
  const std::size_t Length = std::min<std::size_t>(Bytes[1], Size - 2);
  const std::span<const std::uint8_t> Data(Bytes + 2, Length);
  const std::span<const std::uint8_t> Ops(Bytes + 2 + Length, Size - 2 - Length);

  orvane::fuzzing::Input_Channel Channel(Data, Regular, Buffer_Sizes[Bytes[0] >> 1 & 7]);
  orvane::fuzzing::Output_Channel Output(Buffer_Sizes[Bytes[0] >> 4 & 7], (Bytes[0] & 0x80) != 0);
  const File_Type File = Channel.File;
  const File_Type Out = Output.File;
  Model M{Data, 0, Regular};
  Lines Got, Expected;
  std::bitset<256> Checked_Settled;  // the operations already checked in the settled state
  for (const std::uint8_t Byte : Ops.first(std::min<std::size_t>(Ops.size(), 256))) {
    const int Op = Byte % Operations;
    const int Parameter = Byte / Operations;
    if (M.Settled() && Op != Put_Line_Op) {
      // Repeating them would only repeat their errors, and a throw is most of what one costs.
      if (Checked_Settled[Byte]) continue;
      Checked_Settled[Byte] = true;
    }
    FUZZ_CHECK(Perform(Op, Parameter, File, Out, Got) == Predict(Op, Parameter, M, Expected));
    FUZZ_CHECK(Got.Last == Expected.Last);
    FUZZ_CHECK(File->Page == M.Page && File->Line == M.Line && File->Col == M.Col);
    FUZZ_CHECK(File->Before_LM == M.Before_LM && File->Before_LM_PM == M.Before_LM_PM);
    FUZZ_CHECK(!File->Before_LM_PM || File->Before_LM);
    FUZZ_CHECK(Out->Line == Expected.Output_Line && Out->Col == 1);
  }
  // What is left in the stream is what the model has not consumed, and the output holds the lines
  // put.
  for (int C = Getc(File); C != EOF_Char(); C = Getc(File)) FUZZ_CHECK(C == M.Getc());
  FUZZ_CHECK(M.Getc() == End);
  FUZZ_CHECK(Output.Written() == Expected.Written);
  return 0;
}
