#include "orvane/names/values.hpp"

#include "orvane/core/exceptions.hpp"
#include "orvane/names/characters.hpp"

namespace orvane {

namespace {

// The bounds Normalize_String would give, found without copying or changing Text; empty for an
// empty or all-space Text.
std::string_view Trim(std::string_view Text) {
  std::size_t First = 0;
  while (First < Text.size() && Text[First] == ' ') ++First;
  if (First == Text.size()) return {};
  std::size_t Last = Text.size() - 1;
  while (Text[Last] == ' ') --Last;  // stops at First at the latest
  return Text.substr(First, Last - First + 1);
}

// Trim, with Normalize_String's error for a text that leaves nothing.
std::string_view Trimmed(std::string_view Text) {
  const std::string_view Literal = Trim(Text);
  if (Literal.empty()) Rcheck_04("s-valuti", 59);
  return Literal;
}

// Whether Literal, once upper-cased as Normalize_String would do it, is Name byte for byte.
// Comparing through To_Upper stands in for the upper-cased copy, so the caller's text is never
// copied, and no heap is needed however long it is. Fold is whether Literal is an identifier.
bool Normalized_Equals(std::string_view Literal, bool Fold, std::string_view Name) {
  if (Literal.size() != Name.size()) return false;
  for (std::size_t K = 0; K < Literal.size(); ++K)
    if ((Fold ? To_Upper(Literal[K]) : Literal[K]) != Name[K]) return false;
  return true;
}

bool Is_Identifier(std::string_view Literal) { return Literal.front() != '\''; }

template <class Entry>
std::optional<int> Find_Enumeration(std::string_view Names, std::span<const Entry> Starts, int Num,
                                    std::string_view Text) {
  // The readers hand over text with no blank at either end: the quick test spares them the call.
  const std::string_view Literal = !Text.empty() && Text.front() != ' ' && Text.back() != ' ' ? Text : Trim(Text);
  if (Literal.empty()) return std::nullopt;
  const bool Fold = Is_Identifier(Literal);
  const long long Length = static_cast<long long>(Literal.size());
  if (Num < 0 || static_cast<std::size_t>(Num) + 1 >= Starts.size()) Rcheck_06("s-valenu", 0);
  const long long Names_Size = static_cast<long long>(Names.size());
  for (int J = 0; J <= Num; ++J) {
    const long long First = Starts[J];
    const long long Next = Starts[J + 1];
    if (Next <= First) continue;  // an empty image names nothing
    if (First < 1 || Next - 1 > Names_Size) Rcheck_06("s-valenu", 0);
    // Lengths first: most images are ruled out without looking at a byte.
    if (Next - First != Length) continue;
    const auto Name = Names.substr(static_cast<std::size_t>(First - 1), static_cast<std::size_t>(Length));
    if (Normalized_Equals(Literal, Fold, Name)) return J;
  }
  return std::nullopt;
}

// What the raising conversions make of a lookup: the position, or "s-valenu:No_Match_Line".
int Value_Of(std::optional<int> Position, int No_Match_Line) {
  if (!Position) Rcheck_04("s-valenu", No_Match_Line);
  return *Position;
}

// Literal is trimmed and not empty.
std::optional<bool> Find_Truth_Value(std::string_view Literal) {
  const bool Fold = Is_Identifier(Literal);
  if (Normalized_Equals(Literal, Fold, "TRUE")) return true;
  if (Normalized_Equals(Literal, Fold, "FALSE")) return false;
  return std::nullopt;
}

}  // namespace

void Normalize_String(std::span<char> S, std::size_t& First, std::size_t& Last) {
  const std::string_view Text(S.data(), S.size());
  const std::string_view Literal = Trimmed(Text);
  const std::size_t F = static_cast<std::size_t>(Literal.data() - Text.data());
  const std::size_t L = F + Literal.size() - 1;
  if (S[F] != '\'')
    for (std::size_t K = F; K <= L; ++K) S[K] = To_Upper(S[K]);
  First = F;
  Last = L;
}

std::optional<int> Find_Enumeration_8(std::string_view Names, std::span<const std::uint8_t> Starts, int Num,
                                      std::string_view Text) {
  return Find_Enumeration(Names, Starts, Num, Text);
}

std::optional<int> Find_Enumeration_16(std::string_view Names, std::span<const std::uint16_t> Starts, int Num,
                                       std::string_view Text) {
  return Find_Enumeration(Names, Starts, Num, Text);
}

std::optional<int> Find_Enumeration_32(std::string_view Names, std::span<const std::int32_t> Starts, int Num,
                                       std::string_view Text) {
  return Find_Enumeration(Names, Starts, Num, Text);
}

// Trimmed first, for its own error; the lookup's trimming of the trimmed text changes nothing.
int Value_Enumeration_8(std::string_view Names, std::span<const std::uint8_t> Starts, int Num,
                        std::string_view Text) {
  return Value_Of(Find_Enumeration_8(Names, Starts, Num, Trimmed(Text)), 75);
}

int Value_Enumeration_16(std::string_view Names, std::span<const std::uint16_t> Starts, int Num,
                         std::string_view Text) {
  return Value_Of(Find_Enumeration_16(Names, Starts, Num, Trimmed(Text)), 114);
}

int Value_Enumeration_32(std::string_view Names, std::span<const std::int32_t> Starts, int Num,
                         std::string_view Text) {
  return Value_Of(Find_Enumeration_32(Names, Starts, Num, Trimmed(Text)), 153);
}

bool Value_Boolean(std::string_view Text) {
  const std::optional<bool> Value = Find_Truth_Value(Trimmed(Text));
  if (!Value) Rcheck_04("s-valboo", 57);
  return *Value;
}

std::optional<bool> Find_Boolean(std::string_view Text) {
  const std::string_view Literal = Trim(Text);
  if (Literal.empty()) return std::nullopt;
  return Find_Truth_Value(Literal);
}

}  // namespace orvane
