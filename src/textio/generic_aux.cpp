#include "orvane/textio/generic_aux.hpp"

#include <cstdio>

#include "orvane/core/exceptions.hpp"
#include "orvane/textio/input.hpp"
#include "orvane/textio/output.hpp"
#include "textio/detail/char_input.hpp"

namespace orvane::Generic_Aux {

void Check_On_One_Line(File_Type File, int Length) {
  Check_Write_Status(File);
  if (File->Line_Length == 0) return;
  if (Length > File->Line_Length) Raise_Exception(Layout_Error, "a-tigeau:83");
  // 64-bit, so a column near the top of Count cannot overflow the sum.
  if (static_cast<long long>(File->Col) + Length > static_cast<long long>(File->Line_Length) + 1)
    New_Line(File, 1);
}

void Put_Item(File_Type File, std::string_view Text) {
  Check_On_One_Line(File, static_cast<int>(Text.size()));
  Put(File, Text);
}

void Load_Skip(File_Type File) {
  Check_Read_Status(File);
  // Reads as the character Get does, passing the marks and counting them.
  const int Ch = detail::Get_Past_Blanks(File);
  Generic_Aux::Ungetc(Ch, File);
  // Get counted Ch, which is not taken yet; Store_Char counts it when the literal takes it.
  File->Col -= 1;
}

std::size_t String_Skip(std::string_view Str) {
  for (std::size_t K = 0; K < Str.size(); ++K)
    if (Str[K] != ' ' && Str[K] != '\t') return K;
  Raise_Exception(End_Error, "a-tigeau:452");
}

void Ungetc(int Ch, File_Type File) {
  if (Ch == EOF_Char()) return;
  if (std::ungetc(Ch, File->Stream) == EOF) Raise_Exception(Device_Error, "a-tigeau:471");
}

}  // namespace orvane::Generic_Aux
