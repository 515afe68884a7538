// The scan for marks under Get_Line, the processor's and the portable one, against a plain loop,
// over runs of every length up to a few vectors long, at every alignment of a vector, with a mark
// at every place and bytes that a vector compare takes for marks (8 and 14) before it.
#include "textio/detail/find_mark.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::detail {
namespace {

const char* First_Mark(const char* First, std::size_t Size, bool Page_Marks) {
  for (const char* Next = First; Next != First + Size; ++Next)
    if (*Next == '\n' || (Page_Marks && *Next == '\f')) return Next;
  return nullptr;
}

TEST(Find_Mark, FindsTheFirstMarkWhereverItIs) {
  constexpr std::size_t Longest = 300;
  // Text with the two bytes that look like marks to a vector compare, and no mark.
  std::string Text;
  for (std::size_t K = 0; Text.size() < Longest + 64; ++K) Text += K % 7 == 3 ? '\b' : K % 11 == 5 ? '\x0e' : 'a';
  for (bool Page_Marks : {true, false})
    for (char Mark : {'\n', '\f'})
      for (std::size_t Offset : {0, 1, 31})
        for (std::size_t Size = 0; Size <= Longest; ++Size)
          for (std::size_t Place = 0; Place <= Size; ++Place) {  // Size: no mark in the run
            std::vector<char> Bytes(Text.begin(), Text.end());
            if (Place < Size) Bytes[Offset + Place] = Mark;
            Bytes[Offset + Size] = '\n';  // just past the run: never found
            if (Place + 7 < Size) Bytes[Offset + Place + 7] = '\n';
            const char* const Run = Bytes.data() + Offset;
            const char* const Expected = First_Mark(Run, Size, Page_Marks);
            const char* const Found = Find_Mark(Run, Size, Page_Marks);
            if (Find_Mark_Portably(Run, Size, Page_Marks) != Expected) {
              ADD_FAILURE() << "the portable scan: a run of " << Size << " at offset " << Offset;
              return;
            }
            if (Found != Expected) {
              ADD_FAILURE() << "a run of " << Size << " at offset " << Offset << ", mark " << int{Mark} << " at "
                            << Place << (Page_Marks ? ", page marks" : "") << ": found at "
                            << (Found ? Found - Run : -1) << ", expected at " << (Expected ? Expected - Run : -1);
              return;
            }
          }
}

}  // namespace
}  // namespace orvane::detail
