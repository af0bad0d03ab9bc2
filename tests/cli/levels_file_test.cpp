/*
 * Checks ReadLevelsFile on files written to a temporary folder: the lines it keeps and the errors
 * it raises for empty, short, malformed or missing files.
 */
#include "cli/levels_file.h"

#include <gtest/gtest.h>

#include "exchange/error.h"
#include "support/temp_folder.h"

namespace tt::cli {
namespace {

TEST(LevelsFile, ReadsLinesWithBomCrLfAndBlankLines) {
  testing::TempFolder dir;
  auto file = dir.Write("niveles.txt",
                        "\xEF\xBB\xBF"
                        "CLAVE;NIVEL;CURSO\r\n1001; ESO ;1\r\n\r\n2002;BCT;2\n");
  // The header and the blank line give no entries, so only two are kept, and " ESO " comes back
  // trimmed.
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
  // Each error text must name its cause, such as "Registro: 2" for the short record.
  for (const Case& c : {Case{"", "vacío"}, Case{"CLAVE;NIVEL\n1;ESO\n", "primera línea"},
                        Case{"CLAVE;NIVEL;CURSO\n1;ESO\n", "Registro: 2"},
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

TEST(LevelsFile, MissingFileIsAnError) {
  testing::TempFolder dir;
  EXPECT_THROW(ReadLevelsFile(dir / "no.txt"), RunError);
}

}  // namespace
}  // namespace tt::cli
