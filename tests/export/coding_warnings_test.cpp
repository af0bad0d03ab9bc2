/*
 * Checks CodingWarnings over course rows, whose third field is the level and fourth the course,
 * and checks UpperCaseCoding. Each warning carries a kind, the indexes of the rows it concerns and
 * a non-empty text.
 */
#include "export/coding_warnings.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

using Kind = CodingWarning::Kind;

struct WarningCase {
  const char* name;
  std::vector<CourseRow> rows;
  std::vector<std::pair<Kind, std::vector<size_t>>> expected;
};

TEST(CodingWarnings, FindWhatWillGoWrongLater) {
  // Distinct levels clash when their first five characters agree, even if they differ only in
  // letter case. The same level twice, or one differing only by trailing blanks, does not clash.
  // Small letters, accented ones too, give LowerCase. Characters outside Windows-1252 give
  // Unstorable; "ł" gives only that warning, while "€" is storable.
  const std::vector<WarningCase> cases = {
      {"sound codings", {{"1", "", "ESO", "1"}, {"2", "", "BCT", "2"}, {"3", "", "", ""}}, {}},
      {"the same level twice is no clash", {{"1", "", "ESO", "1"}, {"2", "", "ESO", "2"}}, {}},
      {"alike in the first five characters",
       {{"1", "", "BACHIL", "1"}, {"2", "", "ESO", "1"}, {"3", "", "BACHIR", "1"}},
       {{Kind::SharedLevelStart, {0, 2}}}},
      {"alike but for letter case",
       {{"1", "", "ESO", "1"}, {"2", "", "eso", "2"}},
       {{Kind::SharedLevelStart, {0, 1}}, {Kind::LowerCase, {1}}}},
      {"accented small letters",
       {{"1", "", "ÑÁ", "1"}, {"2", "", "CFá", "1"}},
       {{Kind::LowerCase, {1}}}},
      {"small letter in the course", {{"1", "", "ESO", "1b"}}, {{Kind::LowerCase, {0}}}},
      {"characters outside Windows-1252",
       {{"1", "", "ESO", "1"}, {"2", "", "Ω", "1"}, {"3", "", "€?", "2"}, {"4", "", "A", "ł"}},
       {{Kind::Unstorable, {1, 3}}}},
      {"trailing blanks are no other level", {{"1", "", "ESO ", "1"}, {"2", "", "ESO", "2"}}, {}},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<Kind, std::vector<size_t>>> got;
    for (const CodingWarning& w : CodingWarnings(c.rows)) {
      got.emplace_back(w.kind, w.rows);
      EXPECT_FALSE(w.text.empty());
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(CodingWarnings, NameTheLevelsThatClash) {
  std::vector<CourseRow> rows;
  // Nine rows on "ESOA", which agrees with no other level in five characters. The four changed
  // rows form two clashing pairs, each named in the text and listed by row index.
  for (int i = 0; i < 9; ++i) rows.push_back({std::to_string(100 + i), "", "ESOA", "1"});
  rows[1].nivel = "ESOABC";
  rows[3].nivel = "BACHILLER";
  rows[4].nivel = "ESOAB";
  rows[6].nivel = "BACHILLERATO";
  const std::vector<CodingWarning> warnings = CodingWarnings(rows);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "Niveles que coinciden en sus 5 primeros caracteres: «ESOAB» y «ESOABC»; «BACHILLER» y "
            "«BACHILLERATO». Sus grupos compartirían abreviaturas.");
  EXPECT_EQ(warnings[0].rows, (std::vector<size_t>{1, 3, 4, 6}));
}

// Only letters with a Windows-1252 capital change: "ß" and "÷" stay, and "ł", outside that code
// page, is left as it is.
TEST(UpperCaseCoding, CapitalsOfWindows1252Letters) {
  const std::pair<const char*, const char*> cases[] = {
      {"eso", "ESO"},       {"bct2", "BCT2"}, {"ñañá", "ÑAÑÁ"}, {"œšžÿ", "ŒŠŽŸ"},
      {"straße", "STRAßE"}, {"÷x", "÷X"},     {"€ł", "€ł"},     {"ESO", "ESO"}};
  for (const auto& [text, upper] : cases) EXPECT_EQ(UpperCaseCoding(text), upper) << text;
}

}  // namespace
}  // namespace tt
