// Enumeration text I/O: writing an enumeration value's name with a minimum width and a letter
// case, and reading one back.
#pragma once

#include <span>
#include <string_view>

#include "textio/channel.hpp"
#include "textio/enumeration_aux.hpp"
#include "textio/output.hpp"

namespace orvane {

// One instance per enumeration type. Default_Width and Default_Setting supply Width and Set when a
// call leaves them out, with the values they hold at the moment of the call.
template <class Enum>
class Enumeration_IO {
 public:
  using Image_Function = std::string_view (*)(Enum Item);
  using Value_Function = Enum (*)(std::string_view Text);

  // Width: the length of the longest image. The two messages are the instance's own Data_Error
  // texts, for reading from a channel and from a string.
  constexpr Enumeration_IO(int Width, Image_Function Image, Value_Function Value,
                           const char* Channel_Message, const char* String_Message)
      : Width(Width), Image(Image), Value(Value), Channel_Message(Channel_Message),
        String_Message(String_Message) {}

  Field Default_Width = 0;
  Type_Set Default_Setting = Upper_Case;

  // The image, padded with trailing blanks to Width, to File (or the current output).
  void Put(File_Type File, Enum Item, Field Width, Type_Set Set) const {
    Enumeration_Aux::Put(File, Image(Item), Width, Set);
  }
  void Put(File_Type File, Enum Item, Field Width) const { Put(File, Item, Width, Default_Setting); }
  void Put(File_Type File, Enum Item) const { Put(File, Item, Default_Width, Default_Setting); }
  void Put(Enum Item, Field Width, Type_Set Set) const { Put(Current_Out, Item, Width, Set); }
  void Put(Enum Item, Field Width) const { Put(Current_Out, Item, Width, Default_Setting); }
  void Put(Enum Item) const { Put(Current_Out, Item, Default_Width, Default_Setting); }

  // The image, padded with blanks, into To; Layout_Error "a-tienau:165" when it does not fit.
  void Put(std::span<char> To, Enum Item, Type_Set Set) const { Enumeration_Aux::Puts(To, Image(Item), Set); }
  void Put(std::span<char> To, Enum Item) const { Put(To, Item, Default_Setting); }

 private:
  int Width;
  Image_Function Image;
  Value_Function Value;
  const char* Channel_Message;
  const char* String_Message;
};

}  // namespace orvane
