// Standard streams for declared enumerations: `std::cout << Colour::Red` writes the image,
// `std::cin >> C` reads a name back. Only where this header is included: the operators that each
// declaration leaves beside its type take their bodies from here.
#pragma once

#include <ios>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "orvane/names/characters.hpp"
#include "orvane/names/declared_enumeration.hpp"

namespace orvane::detail {

// Sets the stream's exception mask aside for the length of an operation, so that setting its state
// throws nothing, and puts it back at the end. Putting it back throws when the state then holds a
// bit of the mask; the mask is back all the same, and that exception goes nowhere.
template <class Stream>
class Quiet_Stream {
 public:
  explicit Quiet_Stream(Stream& Of) : S(Of), Mask(Of.exceptions()) {
    if (Mask != std::ios_base::goodbit) Of.exceptions(std::ios_base::goodbit);
  }
  ~Quiet_Stream() {
    if (Mask == std::ios_base::goodbit) return;
    try {
      S.exceptions(Mask);
    } catch (...) {  // the failure its clear() raises, of whichever ABI the library throws
    }
  }
  Quiet_Stream(const Quiet_Stream&) = delete;
  Quiet_Stream& operator=(const Quiet_Stream&) = delete;

 private:
  Stream& S;
  const std::ios_base::iostate Mask;
};

// `Stream << Item`: the image, in upper case as Put writes it by default, inserted as a string is,
// so the width, the fill and the adjustment apply to it and the width goes back to 0. Throws
// nothing; a failure to write sets badbit.
template <class Traits, Declared_Enumeration Enum>
std::basic_ostream<char, Traits>& Orvane_Stream_Put(Stream_Tag<Enum>, std::basic_ostream<char, Traits>& Stream,
                                                    Enum Item) {
  const Quiet_Stream<std::basic_ostream<char, Traits>> Quiet(Stream);
  Stream << Enumeration_Tables<Enum>::Image(Item);
  return Stream;
}

// `Stream >> Item`, read as Get reads from a channel: past white space (unless noskipws), one
// identifier, in any letter case (a letter, then letters, digits and single underscores; a second
// underscore in a row is left unread), or one character literal (a quote, a graphic character, a
// quote, as far as it goes); the character that ends it stays unread. A name longer than the
// longest image is read whole and names nothing. Item is set only when the text names a value;
// otherwise failbit, with what was read consumed (nothing, when the first character begins no
// name). The end of the input before a name: eofbit and failbit; the end right after one: eofbit.
// Throws nothing, whatever the exception mask; an exception from the stream buffer sets badbit.
template <class Traits, Declared_Enumeration Enum>
std::basic_istream<char, Traits>& Orvane_Stream_Get(Stream_Tag<Enum>, std::basic_istream<char, Traits>& Stream,
                                                    Enum& Item) {
  using Tables = Enumeration_Tables<Enum>;
  const Quiet_Stream<std::basic_istream<char, Traits>> Quiet(Stream);
  std::ios_base::iostate State = std::ios_base::goodbit;
  try {
    // Skips white space. libc++'s sentry lets an exception of the buffer out, libstdc++'s does not.
    const typename std::basic_istream<char, Traits>::sentry Ready(Stream);
    if (!Ready) return Stream;
    std::basic_streambuf<char, Traits>& Buffer = *Stream.rdbuf();
    const auto Peek = [&Buffer]() -> int {
      const typename Traits::int_type C = Buffer.sgetc();
      return Traits::eq_int_type(C, Traits::eof()) ? -1 : static_cast<unsigned char>(Traits::to_char_type(C));
    };
    char Text[Max_Literal_Width];
    int Length = 0;
    // Takes the character read, keeping as many as the longest image holds.
    const auto Take = [&](int C) {
      if (Length < Tables::Width) Text[Length] = static_cast<char>(C);
      if (Length <= Tables::Width) ++Length;
      Buffer.sbumpc();
    };
    int C = Peek();
    if (C == '\'') {
      Take(C);
      C = Peek();
      if (Is_Graphic(C)) {
        Take(C);
        C = Peek();
        if (C == '\'') Take(C);  // the closing quote ends it: nothing more is looked at
      }
    } else if (Is_Letter(C)) {
      for (;;) {
        Take(Upper_Case_Map[static_cast<unsigned char>(C)]);
        C = Peek();
        if (Is_Letter(C) || Is_Digit(C)) continue;
        if (C != '_') break;
        Take(C);
        C = Peek();
        if (!Is_Letter(C) && !Is_Digit(C)) break;
      }
    }
    if (C < 0) State |= std::ios_base::eofbit;
    std::optional<Enum> Named;
    if (Length >= 1 && Length <= Tables::Width)
      Named = Tables::Lookup(std::string_view(Text, static_cast<std::size_t>(Length)));
    if (Named)
      Item = *Named;
    else
      State |= std::ios_base::failbit;
  } catch (...) {
    State |= std::ios_base::badbit;
  }
  Stream.setstate(State);
  return Stream;
}

}  // namespace orvane::detail
