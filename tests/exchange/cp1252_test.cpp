#include "exchange/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace tt {
namespace {

TEST(Cp1252, ConvertsSpanishLettersAndSigns) {
  EXPECT_EQ(Utf8ToCp1252("Á ñ ç €"), "\xC1 \xF1 \xE7 \x80");
  EXPECT_EQ(Cp1252ToUtf8("\xC1 \xF1 \xE7 \x80 \x93"), "Á ñ ç € “");
}

TEST(Cp1252, UnknownAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("Ω"), "?");
  EXPECT_EQ(Utf8ToCp1252("😀x"), "?x");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");                    // cut in the middle of a character
  EXPECT_EQ(Utf8ToCp1252(std::string("\xFF") + "b"), "?b");  // not a UTF-8 lead byte
  EXPECT_EQ(Utf8ToCp1252("\xC3(b"), "?(b");                  // bad continuation byte
}

// Runs of plain ASCII are copied whole: what stands around the other letters,
// at either end or between them, must come through unchanged.
TEST(Cp1252, AsciiAroundOtherLettersComesThrough) {
  const struct {
    std::string utf8, cp1252;
  } cases[] = {
      {"", ""},
      {"Lengua Castellana y Literatura", "Lengua Castellana y Literatura"},
      {"Ñandú",
       "\xD1"
       "and\xFA"},
      {"camión 2º ESO €", "cami\xF3n 2\xBA ESO \x80"},
      {std::string("a\0b", 3) + "é", std::string("a\0b\xE9", 4)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
  }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace tt
