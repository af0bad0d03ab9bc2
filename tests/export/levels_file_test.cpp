/*
 * Checks the levels file, a UTF-8 text with a CLAVE;NIVEL;CURSO header and one semicolon-separated
 * line per key: reading it into LevelLine values that keep their line number, writing it with
 * WriteLevelsFile, and applying it to the course rows of a CourseEditor. Read errors must name the
 * line at fault.
 */
#include "export/levels_file.h"

#include <gtest/gtest.h>

#include "exchange/error.h"
#include "support/temp_folder.h"

namespace tt {
namespace {

TEST(LevelsFile, ReadsLinesWithBomCrLfAndBlankLines) {
  testing::TempFolder dir;
  auto file = dir.Write("niveles.txt",
                        "\xEF\xBB\xBF"
                        "CLAVE;NIVEL;CURSO\r\n1001; ESO ;1\r\n\r\n2002;BCT;2\n");
  auto lines = ReadLevelsFile(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].clave, "1001");
  EXPECT_EQ(lines[0].nivel, "ESO");
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_EQ(lines[1].curso, "2");
  EXPECT_EQ(lines[1].line, 4);
}

TEST(LevelsFile, BadFilesNameTheLine) {
  struct Case {
    const char* content;
    const char* expected;
  };
  for (const Case& c : {Case{"", "vacío"}, Case{"CLAVE;NIVEL\n1;ESO\n", "primera línea"},
                        Case{"CLAVE;NIVEL;CURSO\n1;ESO\n", "La línea 2 del fichero"},
                        Case{"CLAVE;NIVEL;CURSO\n\n1;ESO\n", "Registro: 3"},
                        Case{"CLAVE;NIVEL;CURSO\n1;\xD1O;1\n",
                             "La línea 2 del fichero de niveles no está en UTF-8"},
                        Case{"CLAVE;NIVEL;CURSO\n1;ESO;1;x\n", "tres campos"}}) {
    testing::TempFolder dir;
    auto file = dir.Write("n.txt", c.content);
    try {
      ReadLevelsFile(file);
      ADD_FAILURE() << "no error for: " << c.content;
    } catch (const RunError& e) {
      EXPECT_NE(e.FullText().find(c.expected), std::string::npos) << e.FullText();
    }
  }
}

TEST(LevelsFile, WrittenFilesReadBackAndBadValuesLeaveTheFileAsItWas) {
  testing::TempFolder dir;
  const auto file = dir / "niveles.txt";
  // The third value of each entry reads back as nivel and the fourth as curso; " 6102 " reads back
  // as "6102" and an empty curso stays empty.
  WriteLevelsFile(file, {{"6101", "1º ESO", "ESO", "1"}, {" 6102 ", "", "ÑO", ""}});
  const std::vector<LevelLine> lines = ReadLevelsFile(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].clave, "6102");
  EXPECT_EQ(lines[1].nivel, "ÑO");
  EXPECT_EQ(lines[1].curso, "");

  // A nivel holding the separator or a line break throws an error naming key 6102, and the file
  // keeps the bytes it had.
  const std::string before = testing::ReadFile(file);
  for (const char* bad : {"E;O", "E\nO"}) {
    try {
      WriteLevelsFile(file, {{"6101", "", "ESO", "1"}, {"6102", "", bad, "1"}});
      ADD_FAILURE() << "no error for " << bad;
    } catch (const RunError& e) {
      EXPECT_NE(e.message().find("6102"), std::string::npos) << e.message();
    }
    EXPECT_EQ(testing::ReadFile(file), before);
  }
}

TEST(LevelsFile, AppliesEveryCourseOfAKeyAndTellsTheUnknownKeys) {
  // Rows in memory whose first value is matched against clave: key 10 twice, key 20 once; the
  // coding hooks do nothing.
  struct Editor : CourseEditor {
    std::vector<CourseRow> rows{{"10", "", "", ""}, {"20", "", "X", "9"}, {"10", "", "", ""}};
    bool HasSavedCodings() const override { return false; }
    void RecoverSavedCodings() override {}
    void DeclineSavedCodings() override {}
    size_t RowCount() const override { return rows.size(); }
    CourseRow Row(size_t i) const override { return rows.at(i); }
    void SetNivel(size_t i, const std::string& v) override { rows.at(i).nivel = v; }
    void SetCurso(size_t i, const std::string& v) override { rows.at(i).curso = v; }
    std::vector<std::string> GroupAbbreviations(size_t) const override { return {}; }
    std::vector<CodingWarning> Warnings() const override { return {}; }
    void UpperCaseCodings() override {}
    std::vector<CourseRow> Incomplete() const override { return {}; }
    bool ConfirmComplete() override { return true; }
  } editor;
  const std::vector<LevelLine> lines = {
      {"10", "ESO", "1", 2}, {"99", "BCT", "1", 3}, {"10", "ESO", "2", 4}};
  // Only key 99 has no row, so only its line, 3, is reported.
  const std::vector<LevelLine> unknown = UnknownKeys(editor, lines);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].line, 3);
  // Both rows of key 10 are filled, and of its two lines the later one sets curso to 2; the row of
  // key 20 keeps its X.
  EXPECT_EQ(ApplyLevels(editor, lines), 2u);
  EXPECT_EQ(editor.rows[0].curso, "2");  // the later line of a key wins
  EXPECT_EQ(editor.rows[2].nivel, "ESO");
  EXPECT_EQ(editor.rows[1].nivel, "X");
}

// A missing file is a RunError, not an empty list.
TEST(LevelsFile, MissingFileIsAnError) {
  testing::TempFolder dir;
  EXPECT_THROW(ReadLevelsFile(dir / "no.txt"), RunError);
}

}  // namespace
}  // namespace tt
