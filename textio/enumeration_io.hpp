// Enumeration text I/O: writing an enumeration value's name with a minimum width and a letter
// case, and reading one back.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/exceptions.hpp"
#include "textio/channel.hpp"
#include "textio/enumeration_aux.hpp"
#include "textio/output.hpp"

namespace orvane {

using Positive = int;  // 1 .. INT_MAX: a string index

// The longest literal an instance can read: every image of a table with 8-bit starts fits.
inline constexpr int Max_Literal_Width = 255;

// One instance per enumeration type. Default_Width and Default_Setting supply Width and Set when a
// call leaves them out, with the values they hold at the moment of the call.
template <class Enum>
class Enumeration_IO {
 public:
  using Image_Function = std::string_view (*)(Enum Item);
  // The value named by a literal's text (any letter case, blanks around it), or none when the text
  // names no value. Reading with it costs no C++ throw for a wrong name, only the Data_Error.
  using Lookup_Function = std::optional<Enum> (*)(std::string_view Text);
  // The same as a conversion that raises Constraint_Error when the text names no value.
  using Value_Function = Enum (*)(std::string_view Text);

  // Width: the length of the longest image, 1 .. Max_Literal_Width; another width is rejected at
  // compile time for a constinit instance, and with Constraint_Error "a-tienio range check failed"
  // otherwise. The conversion is a Lookup_Function, a Value_Function, or null for an instance
  // that only writes. The two messages are the instance's own Data_Error texts, for reading from
  // a channel and from a string.
  constexpr Enumeration_IO(int Width, Image_Function Image, Lookup_Function Lookup, const char* Channel_Message,
                           const char* String_Message)
      : Enumeration_IO(Width, Image, Lookup, nullptr, Channel_Message, String_Message) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, Value_Function Value, const char* Channel_Message,
                           const char* String_Message)
      : Enumeration_IO(Width, Image, nullptr, Value, Channel_Message, String_Message) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, std::nullptr_t, const char* Channel_Message,
                           const char* String_Message)
      : Enumeration_IO(Width, Image, nullptr, nullptr, Channel_Message, String_Message) {}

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

  // Reads one literal from File (or the current input) after blanks, line marks and page marks.
  // A literal longer than Width is read whole and names nothing. Not a literal of the type:
  // Data_Error with the instance's channel message; the errors of reading (Status_Error,
  // Mode_Error, End_Error, Device_Error) pass unchanged. Item is set only on success.
  void Get(File_Type File, Enum& Item) const {
    std::array<char, Max_Literal_Width> Buf;
    // Raises only the errors of reading, which pass unchanged.
    const int Length = Enumeration_Aux::Get_Enum_Lit(File, std::span(Buf.data(), static_cast<std::size_t>(Width)));
    Check_Readable();
    // Nothing longer than the longest image can name a value.
    std::optional<Enum> Named;
    if (Length <= Width) Named = Convert(std::string_view(Buf.data(), static_cast<std::size_t>(Length)));
    if (!Named) Raise_Exception(Data_Error, Channel_Message);
    Item = *Named;
  }
  void Get(Enum& Item) const { Get(Current_In, Item); }

  // Reads one literal from From, whose first character has the index First in the caller's index
  // space (1 by default, as for a string of its own); Last receives the index, in that space, of
  // the literal's last character. Nothing is shortened. Not a literal of the type: Data_Error with
  // the instance's string message; the End_Error and Data_Error of Enumeration_Aux::Scan_Enum_Lit
  // pass unchanged. An index space that does not fit Positive: Constraint_Error "a-tienio range
  // check failed". Item and Last are set only on success; From is never changed.
  void Get(std::string_view From, Enum& Item, Positive& Last, Positive First = 1) const {
    if (First < 1 || From.size() > static_cast<std::size_t>(INT_MAX - First) + 1) Rcheck_12("a-tienio", 0);
    std::size_t Start, Stop;
    Enumeration_Aux::Scan_Enum_Lit(From, Start, Stop);
    Check_Readable();
    const std::optional<Enum> Named = Convert(From.substr(Start, Stop - Start + 1));
    if (!Named) Raise_Exception(Data_Error, String_Message);
    Item = *Named;
    Last = First + static_cast<Positive>(Stop);
  }

 private:
  constexpr Enumeration_IO(int Width, Image_Function Image, Lookup_Function Lookup, Value_Function Value,
                           const char* Channel_Message, const char* String_Message)
      : Width(Width), Image(Image), Lookup(Lookup), Value(Value), Channel_Message(Channel_Message),
        String_Message(String_Message) {
    if (Width < 1 || Width > Max_Literal_Width) Rcheck_12("a-tienio", 0);
  }

  // An instance made without a conversion cannot read; a call would otherwise jump to null.
  void Check_Readable() const {
    if (Lookup == nullptr && Value == nullptr) Rcheck_18("a-tienio", 0);
  }

  // The value Text names, or none. Each caller raises its own Data_Error for none, outside any
  // handler, so a wrong name costs one throw. A Constraint_Error from the conversion (a
  // Value_Function's "no such name", or a name table that a lookup refuses) counts as none too.
  std::optional<Enum> Convert(std::string_view Text) const {
    try {
      if (Lookup != nullptr) return Lookup(Text);
      return Value(Text);
    } catch (const Exception_Occurrence& X) {
      if (Exception_Identity(X) == Constraint_Error) return std::nullopt;
      throw;
    }
  }

  int Width;
  Image_Function Image;
  Lookup_Function Lookup;
  Value_Function Value;
  const char* Channel_Message;
  const char* String_Message;
};

}  // namespace orvane
