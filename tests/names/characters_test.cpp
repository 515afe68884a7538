// The Latin-1 character classes and case maps, checked against the classes written out another way.
#include "orvane/names/characters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// The letters spelled out: ASCII, and every code from 0xC0 up except the two signs 0xD7 and 0xF7.
std::string Latin_1_Letters() {
  std::string Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The 52 ASCII letters plus the 64 codes 0xC0 .. 0xFF less the two signs give 114.
  for (int C = 0xC0; C <= 0xFF; ++C)
    if (C != 0xD7 && C != 0xF7) Letters += static_cast<char>(C);
  return Letters;
}

// The cast to char lets codes above 127 match the chars that Latin_1_Letters stored.
bool Listed(const std::string& Codes, int C) { return Codes.find(static_cast<char>(C)) != std::string::npos; }

TEST(Characters, ThereAre114LettersEachLowerOrUpper) {
  const std::string Letters = Latin_1_Letters();
  ASSERT_EQ(Letters.size(), 114u);
  int Count = 0;
  for (int C = 0; C < 256; ++C) {
    SCOPED_TRACE(C);
    EXPECT_EQ(Is_Letter(C), Listed(Letters, C));
    const bool Lower = (Char_Map[C] & Lower_Case_Letter) != 0;
    const bool Upper = (Char_Map[C] & Upper_Case_Letter) != 0;
    // Lower case is a .. z and every listed code from 0xDF up: 26 + 32 = 58, which leaves 56
    // upper.
    const bool Listed_Lower = Listed(Letters, C) && (C >= 0xDF || (C >= 'a' && C <= 'z'));
    EXPECT_EQ(Lower, Listed_Lower);
    EXPECT_EQ(Upper, Listed(Letters, C) && !Listed_Lower);
    Count += Is_Letter(C);
  }
  EXPECT_EQ(Count, 114);
  // The -1 checks that a negative code is no letter.
  for (int C : {0xAA, 0xB5, 0xBA, 0xD7, 0xF7, int{'_'}, int{'0'}, -1}) EXPECT_FALSE(Is_Letter(C)) << C;
}

TEST(Characters, UpperCasingChanges56CodesAndUndoesLowerCasing) {
  int Changed = 0;
  for (int C = 0; C < 256; ++C) {
    SCOPED_TRACE(C);
    // 26 ASCII codes plus 0xE0 .. 0xFE less 0xF7 make the 56 counted below; 0xDF and 0xFF keep
    // their codes.
    const bool Has_Upper = (C >= 'a' && C <= 'z') || (C >= 0xE0 && C <= 0xFE && C != 0xF7);
    EXPECT_EQ(Upper_Case_Map[C], Has_Upper ? C - 32 : C);
    // The result is read back as unsigned char so that it compares with the map's entries above
    // 127.
    EXPECT_EQ(static_cast<unsigned char>(To_Upper(static_cast<char>(C))), Upper_Case_Map[C]);
    if (Lower_Case_Map[C] != C) {
      EXPECT_EQ(Upper_Case_Map[Lower_Case_Map[C]], C);
    }
    Changed += Upper_Case_Map[C] != C;
  }
  EXPECT_EQ(Changed, 56);
}

TEST(Characters, DigitsAndGraphicCharacters) {
  // Starting at -1 puts a negative code through both checks.
  for (int C = -1; C < 256; ++C) {
    SCOPED_TRACE(C);
    EXPECT_EQ(Is_Digit(C), std::string("0123456789").find(static_cast<char>(C)) != std::string::npos);
    EXPECT_EQ(Is_Graphic(C), C >= ' ' && C != 127 && C <= 255);
  }
}

}  // namespace
}  // namespace orvane
