#include "textio/generic_aux.hpp"

#include "runtime/exceptions.hpp"
#include "textio/output.hpp"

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

}  // namespace Generic_Aux
