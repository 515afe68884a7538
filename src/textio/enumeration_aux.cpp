#include "orvane/textio/enumeration_aux.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "orvane/core/exceptions.hpp"
#include "orvane/names/characters.hpp"
#include "orvane/textio/generic_aux.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/output.hpp"
#include "textio/detail/char_input.hpp"

namespace orvane::Enumeration_Aux {

namespace {

bool Maps_To_Lower(std::string_view Image, Type_Set Set) {
  return Set == Lower_Case && !(Image.size() > 0 && Image.front() == '\'');
}

char Lower(char C) { return static_cast<char>(Lower_Case_Map[static_cast<unsigned char>(C)]); }

constexpr int Quote = '\'';
constexpr int Underscore = '_';

int Code(char C) { return static_cast<unsigned char>(C); }

// Apart from Put, so writing in upper case sets up no buffer.
void Put_Lower(File_Type File, std::string_view Image) {
  // Images of 8-bit tables fit the stack; longer ones, from wider tables, take the heap.
  std::array<char, 256> Small;
  std::string Large;
  char* Copy = Small.data();
  if (Image.size() > Small.size()) {
    try {
      Large.resize(Image.size());
    } catch (const std::bad_alloc&) {
      Raise_Out_Of_Memory("textio-enumeration_aux");
    }
    Copy = Large.data();
  }
  std::transform(Image.begin(), Image.end(), Copy, Lower);
  Generic_Aux::Put_Item(File, std::string_view(Copy, Image.size()));
}

}  // namespace

void Put(File_Type File, std::string_view Image, Field Width, Type_Set Set) {
  if (Maps_To_Lower(Image, Set))
    Put_Lower(File, Image);
  else
    Generic_Aux::Put_Item(File, Image);
  const long long Field_Width = std::max<long long>(Width, static_cast<long long>(Image.size()));
  for (long long K = static_cast<long long>(Image.size()); K < Field_Width; ++K) orvane::Put(File, ' ');
}

void Puts(std::span<char> To, std::string_view Image, Type_Set Set) {
  if (Image.size() > To.size()) Raise_Exception(Layout_Error, "a-tienau:165");
  if (Maps_To_Lower(Image, Set))
    std::transform(Image.begin(), Image.end(), To.begin(), Lower);
  else
    std::copy(Image.begin(), Image.end(), To.begin());
  std::fill(To.begin() + static_cast<std::ptrdiff_t>(Image.size()), To.end(), ' ');
}

int Get_Enum_Lit(File_Type File, std::span<char> Buf) {
  using Generic_Aux::Store_Char;
  int Buflen = 0;

  // Load_Skip, then Getc of the character it pushed back, without the push-back: the same
  // counters and the same channel, one push-back fewer.
  Check_Read_Status(File);
  int Ch = detail::Get_Past_Blanks(File);  // never the end of the input
  File->Col -= 1;                          // as Load_Skip leaves it; Store_Char counts Ch again

  if (Ch == Quote) {
    // At most one character is ever pushed back, so an unclosed literal is left as far as it got.
    Buflen = Store_Char(File, Ch, Buf, Buflen);
    Ch = Getc(File);
    if (!Is_Graphic(Ch)) {
      orvane::Ungetc(Ch, File);
      return Buflen;
    }
    Buflen = Store_Char(File, Ch, Buf, Buflen);
    Ch = Getc(File);
    if (Ch == Quote) return Store_Char(File, Ch, Buf, Buflen);
    orvane::Ungetc(Ch, File);
    return Buflen;
  }

  if (Is_Letter(Ch)) {
    for (;;) {
      Buflen = Store_Char(File, Upper_Case_Map[static_cast<unsigned char>(Ch)], Buf, Buflen);
      Ch = Getc(File);
      if (Is_Letter(Ch) || Is_Digit(Ch)) continue;
      if (Ch != Underscore) break;
      // An underscore is taken; a second one in a row is left to the caller.
      Buflen = Store_Char(File, Ch, Buf, Buflen);
      Ch = Getc(File);
      if (!Is_Letter(Ch) && !Is_Digit(Ch)) break;
    }
  }

  orvane::Ungetc(Ch, File);  // nothing for the end of the input
  return Buflen;
}

void Scan_Enum_Lit(std::string_view From, std::size_t& Start, std::size_t& Stop) {
  const std::size_t First = Generic_Aux::String_Skip(From);
  const std::size_t Last_Index = From.size() - 1;  // From holds a non-blank, so it is not empty

  if (Code(From[First]) == Quote) {
    if (First == Last_Index) Raise_Exception(Data_Error, "a-tienau:210");
    std::size_t Last = First + 1;
    if (Is_Graphic(Code(From[Last]))) {
      if (Last == Last_Index) Raise_Exception(Data_Error, "a-tienau:219");
      ++Last;
      if (Code(From[Last]) == Quote) {
        Start = First;
        Stop = Last;
        return;
      }
    }
    Raise_Exception(Data_Error, "a-tienau:229");
  }

  if (!Is_Letter(Code(From[First]))) Raise_Exception(Data_Error, "a-tienau:239");
  std::size_t Last = First;
  while (Last < Last_Index) {
    const int Next = Code(From[Last + 1]);
    const bool Takes = Is_Letter(Next) || Is_Digit(Next) || (Next == Underscore && From[Last] != '_');
    if (!Takes) break;
    ++Last;
  }
  Start = First;
  Stop = Last;
}

}  // namespace orvane::Enumeration_Aux
