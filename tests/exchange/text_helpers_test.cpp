#include "exchange/text_helpers.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

TEST(TextHelpers, TrimsOnlyTheSpaceCharacter) {
  EXPECT_EQ(AllTrim("  a b  "), "a b");
  EXPECT_EQ(AllTrim("\ta "), "\ta");
  EXPECT_EQ(AllTrim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is not a space
  EXPECT_EQ(AllTrim("   "), "");
  EXPECT_EQ(AllTrim(""), "");
  EXPECT_EQ(LTrim("  a  "), "a  ");
  EXPECT_EQ(RTrim("  a  "), "  a");
  EXPECT_EQ(RTrim("a\n "), "a\n");
}

TEST(TextHelpers, LeftAndRightClampTheCount) {
  struct Case {
    long n;
    const char* left;
    const char* right;
  };
  for (const Case& c :
       {Case{3, "abc", "def"}, Case{6, "abcdef", "abcdef"}, Case{9, "abcdef", "abcdef"},
        Case{0, "", ""}, Case{-2, "", ""}, Case{2, "ab", "ef"}}) {
    EXPECT_EQ(Left("abcdef", c.n), c.left) << c.n;
    EXPECT_EQ(Right("abcdef", c.n), c.right) << c.n;
  }
}

TEST(TextHelpers, CapitalsAndInitials) {
  EXPECT_EQ(SoloMayusculas("Lengua Castellana y Literatura"), "LCL");
  EXPECT_EQ(SoloMayusculas("\xC9TICA"), "TICA");  // ÉTICA: the accented capital is dropped
  EXPECT_EQ(Iniciales("Lengua Castellana y Literatura"), "CyL");
  EXPECT_EQ(Iniciales("Matem\xE1ticas"), "");
  EXPECT_EQ(Iniciales("Dibujo "), "");
  EXPECT_EQ(Iniciales("a  b"), " b");  // the first of two spaces contributes the second
}

TEST(TextHelpers, CaseRules) {
  EXPECT_EQ(UpperAscii("Matem\xE1ticas y m\xE1s"), "MATEM\xE1TICAS Y M\xE1S");
  EXPECT_TRUE(EqualsIgnoreCase("eso1A", "ESO1a"));
  EXPECT_TRUE(EqualsIgnoreCase("\xF1u", "\xD1U"));  // ñu / ÑU
  EXPECT_FALSE(EqualsIgnoreCase("\xF7", "\xD7"));   // ÷ and × are signs, not letters
  EXPECT_FALSE(EqualsIgnoreCase("AB", "ABC"));
  EXPECT_EQ(FoldCase("AGL"), FoldCase("agl"));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" \t "));
}

}  // namespace
}  // namespace tt
