// Enumeration text I/O: writing an enumeration value's name with a minimum width and a letter
// case, and reading one back.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#if __has_include(<source_location>)
#include <source_location>
#endif

#include "orvane/core/exceptions.hpp"
#include "orvane/names/declared_enumeration.hpp"
#include "orvane/textio/channel.hpp"
#include "orvane/textio/enumeration_aux.hpp"
#include "orvane/textio/output.hpp"

namespace orvane {

using Positive = int;  // 1 .. INT_MAX: a string index

namespace detail {

#if defined(__cpp_lib_source_location)
using Source_Location = std::source_location;
#else
// Where a call stands, for a standard library without std::source_location; the same interface.
class Source_Location {
 public:
  static constexpr Source_Location current(const char* File = __builtin_FILE(), int Line = __builtin_LINE()) {
    Source_Location Where;
    Where.File = File;
    Where.Line = static_cast<std::uint_least32_t>(Line);
    return Where;
  }
  constexpr const char* file_name() const noexcept { return File; }
  constexpr std::uint_least32_t line() const noexcept { return Line; }

 private:
  const char* File = "";
  std::uint_least32_t Line = 0;
};
#endif

}  // namespace detail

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

  // An instance for a type declared with ORVANE_ENUMERATION or ORVANE_ENUMERATION_NAMES: its width,
  // images and lookup come from Enumeration_Tables. The two messages are the instance's own
  // Data_Error texts, for reading from a channel and from a string. Left out (or null), they are
  // "a-tienio:59 instantiated at UNIT:LINE" and "a-tienio:86 instantiated at UNIT:LINE", UNIT
  // being the name of the file that declares the instance without directories and extension, and
  // LINE the line of the declaration (Where, which the caller leaves out).
  constexpr explicit Enumeration_IO(detail::Source_Location Where = detail::Source_Location::current()) requires
      Declared_Enumeration<Enum> : Enumeration_IO(nullptr, nullptr, Where) {}
  constexpr Enumeration_IO(const char* Channel_Message, const char* String_Message,
                           detail::Source_Location Where = detail::Source_Location::current()) requires
      Declared_Enumeration<Enum>
      : Enumeration_IO(Enumeration_Tables<Enum>::Width, Enumeration_Tables<Enum>::Image,
                       Enumeration_Tables<Enum>::Lookup, nullptr, Channel_Message, String_Message, Where) {}

  // An instance over tables of the caller's own. Width: the length of the longest image, 1 ..
  // Max_Literal_Width; another width is rejected at compile time for a constinit instance, and with
  // Constraint_Error "a-tienio range check failed" otherwise. The conversion is a Lookup_Function,
  // a Value_Function, or null for an instance that only writes. The messages are as above.
  constexpr Enumeration_IO(int Width, Image_Function Image, Lookup_Function Lookup, const char* Channel_Message,
                           const char* String_Message,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, Lookup, nullptr, Channel_Message, String_Message, Where) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, Value_Function Value, const char* Channel_Message,
                           const char* String_Message,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, nullptr, Value, Channel_Message, String_Message, Where) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, std::nullptr_t, const char* Channel_Message,
                           const char* String_Message,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, nullptr, nullptr, Channel_Message, String_Message, Where) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, Lookup_Function Lookup,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, Lookup, nullptr, nullptr, nullptr, Where) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, Value_Function Value,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, nullptr, Value, nullptr, nullptr, Where) {}
  constexpr Enumeration_IO(int Width, Image_Function Image, std::nullptr_t,
                           detail::Source_Location Where = detail::Source_Location::current())
      : Enumeration_IO(Width, Image, nullptr, nullptr, nullptr, nullptr, Where) {}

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
    if (!Named) Raise_Data_Error(Channel_Message, "59");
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
    if (!Named) Raise_Data_Error(String_Message, "86");
    Item = *Named;
    Last = First + static_cast<Positive>(Stop);
  }

 private:
  // Where: the declaration's place, for the default messages.
  constexpr Enumeration_IO(int Width, Image_Function Image, Lookup_Function Lookup, Value_Function Value,
                           const char* Channel_Message, const char* String_Message, detail::Source_Location Where)
      : Width(Width), Image(Image), Lookup(Lookup), Value(Value), Channel_Message(Channel_Message),
        String_Message(String_Message) {
    if (Width < 1 || Width > Max_Literal_Width) Rcheck_12("a-tienio", 0);
    if (Channel_Message == nullptr || String_Message == nullptr) Set_Unit(Where.file_name(), Where.line());
  }

  // Unit: "UNIT:LINE" of the declaration, File without its directories and its extension, cut to
  // what a message of Exception_Msg_Max_Length characters can hold after the default's first words.
  constexpr void Set_Unit(std::string_view File, std::uint_least32_t Line) {
    const std::size_t Slash = File.find_last_of("/\\");
    if (Slash != std::string_view::npos) File.remove_prefix(Slash + 1);
    const std::size_t Dot = File.rfind('.');
    if (Dot != std::string_view::npos && Dot > 0) File = File.substr(0, Dot);
    const auto Add = [this](char C) {
      if (Unit_Length < Unit.size()) Unit[Unit_Length++] = C;
    };
    for (const char C : File) Add(C);
    Add(':');
    char Digits[10];
    int N = 0;
    do {
      Digits[N++] = static_cast<char>('0' + Line % 10);
      Line /= 10;
    } while (Line != 0);
    while (N > 0) Add(Digits[--N]);
  }

  // Data_Error with Message, or, when the instance has none, "a-tienio:CHECK instantiated at " and
  // the unit of the declaration.
  [[noreturn]] void Raise_Data_Error(const char* Message, std::string_view Check) const {
    if (Message != nullptr) Raise_Exception(Data_Error, Message);
    std::array<char, Exception_Msg_Max_Length> Text;
    std::size_t Length = 0;
    for (const std::string_view Part :
         {std::string_view("a-tienio:"), Check, std::string_view(" instantiated at "),
          std::string_view(Unit.data(), Unit_Length)})
      for (const char C : Part)
        if (Length < Text.size()) Text[Length++] = C;
    Raise_Exception(Data_Error, std::string_view(Text.data(), Length));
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
  // "UNIT:LINE", for the default messages, whose first words take 28 of Exception_Msg_Max_Length.
  std::array<char, Exception_Msg_Max_Length - 28> Unit{};
  std::size_t Unit_Length = 0;
};

}  // namespace orvane
