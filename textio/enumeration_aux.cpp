/*
 * Writes an enumeration image to a channel or into a character buffer, lower-cased for Lower_Case
 * unless it starts with a quote, then padded with trailing blanks. Put keeps the image on one line
 * through Generic_Aux::Put_Item before padding.
 */
#include "textio/enumeration_aux.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/exceptions.hpp"
#include "textio/characters.hpp"
#include "textio/generic_aux.hpp"
#include "textio/output.hpp"

namespace orvane::Enumeration_Aux {

namespace {

bool Maps_To_Lower(std::string_view Image, Type_Set Set) {
  // An image starting with a quote keeps its case.
  return Set == Lower_Case && !(Image.size() > 0 && Image.front() == '\'');
}

char Lower(char C) { return static_cast<char>(Lower_Case_Map[static_cast<unsigned char>(C)]); }

}  // namespace

void Put(File_Type File, std::string_view Image, Field Width, Type_Set Set) {
  // The image is never cut: Width 2 with a 5-character image gives 5, so no blanks follow.
  const long long Field_Width = std::max<long long>(Width, static_cast<long long>(Image.size()));

  if (Maps_To_Lower(Image, Set)) {
    // Images of 8-bit tables fit the stack; longer ones, from wider tables, take the heap.
    std::array<char, 256> Small;
    std::string Large;
    char* Copy = Small.data();
    if (Image.size() > Small.size()) {
      Large.resize(Image.size());
      Copy = Large.data();
    }
    std::transform(Image.begin(), Image.end(), Copy, Lower);
    Generic_Aux::Put_Item(File, std::string_view(Copy, Image.size()));
  } else {
    Generic_Aux::Put_Item(File, Image);
  }

  for (long long K = static_cast<long long>(Image.size()); K < Field_Width; ++K) orvane::Put(File, ' ');
}

void Puts(std::span<char> To, std::string_view Image, Type_Set Set) {
  // Checked before any write, so To stays unchanged on Layout_Error.
  if (Image.size() > To.size()) Raise_Exception(Layout_Error, "a-tienau:165");
  if (Maps_To_Lower(Image, Set))
    std::transform(Image.begin(), Image.end(), To.begin(), Lower);
  else
    std::copy(Image.begin(), Image.end(), To.begin());
  // An image exactly To's size leaves no blanks.
  std::fill(To.begin() + static_cast<std::ptrdiff_t>(Image.size()), To.end(), ' ');
}

}  // namespace Enumeration_Aux
