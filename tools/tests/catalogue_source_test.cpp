/*
 * Tests for ParseCatalogue, which turns the tab-separated subject catalogue (NOMBRE, COD,
 * CODLARGO) into entries with Windows-1252 text and their source line numbers. The tests check the
 * bundled catalogue itself, the input forms the parser tolerates, and the RunError it throws for
 * each kind of fault, with the file name and line in the error's context.
 */
#include "senematerias/catalogue_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/table_layouts.h"

namespace tt::tools {
namespace {

// Every test parses under the same file name, which the fault test expects back in the error
// context.
std::vector<CatalogueEntry> Parse(const std::string& text) {
  return ParseCatalogue(text, "materias.tsv", layouts::SeneMaterias());
}

// Header line the parser requires first, after any comments, BOM or blank lines.
const std::string kHeader = "NOMBRE\tCOD\tCODLARGO\n";

// Reads the catalogue file the build points TT_SENEMATERIAS_SOURCE at, so a bad edit to it fails
// here.
TEST(CatalogueSource, BundledCatalogueIsValidAndHoldsTheCommonSubjects) {
  std::ifstream in(TT_SENEMATERIAS_SOURCE, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<CatalogueEntry> entries = Parse(text.str());
  EXPECT_GE(entries.size(), 120u);
  EXPECT_LE(entries.size(), 200u);
  std::map<std::string, std::string> codes;
  // Names come back in Windows-1252, so they are converted to UTF-8 to match the literals below; a
  // repeated name would keep only the last code.
  for (const CatalogueEntry& e : entries) codes[Cp1252ToUtf8(e.nombre)] = e.cod;
  EXPECT_EQ(codes["Matemáticas"], "MAT");
  for (const char* name :
       {"Lengua Castellana y Literatura", "Geografía e Historia", "Educación Física",
        "Primera Lengua Extranjera (Inglés)", "Segunda Lengua Extranjera (Francés)",
        "Tecnología y Digitalización", "Educación Plástica, Visual y Audiovisual",
        "Historia de España", "Matemáticas Aplicadas a las Ciencias Sociales I", "Dibujo Técnico I",
        "Religión", "Atención Educativa", "Tutoría", "Latín I", "Griego I"}) {
    EXPECT_TRUE(codes.count(name)) << name;
  }
}

TEST(CatalogueSource, ConvertsToWindows1252AndToleratesCommentsBomAndCrLf) {
  // Line count for the positions below: BOM and comment on 1, blank 2, header 3, indented comment
  // 4, Música 5, Español 6 with no final newline; spaces around fields are trimmed.
  std::vector<CatalogueEntry> entries =
      Parse("\xEF\xBB\xBF# comentario\r\n\r\n" + std::string("NOMBRE\tCOD\tCODLARGO\r\n") +
            "  # otro comentario\r\n" + "  Música \t MUS \tMUSICA\r\n" + "Español\tESP\tESPANOL");
  ASSERT_EQ(entries.size(), 2u);
  // \xFA is ú in Windows-1252, converted from the UTF-8 input.
  EXPECT_EQ(entries[0].nombre, "M\xFAsica");
  EXPECT_EQ(entries[0].cod, "MUS");
  EXPECT_EQ(entries[0].codlargo, "MUSICA");
  EXPECT_EQ(entries[0].line, 5);
  EXPECT_EQ(entries[1].nombre, "Espa\xF1ol");
  EXPECT_EQ(entries[1].line, 6);
}

struct BadSource {
  const char* what;
  std::string text;
  std::string message;  // part of the error message
  // Record expected in the error context; -1 for faults of the whole file, such as having no
  // subjects.
  long line;
};

TEST(CatalogueSource, RejectsFaultsNamingTheLine) {
  const std::string name101(101, 'a');
  // For repeated names or codes the message names the earlier line (2) and the context names the
  // line of the repeat.
  const std::vector<BadSource> cases = {
      {"no header", "Matemáticas\tMAT\tMATEMATIC\n", "primera línea", 1},
      {"empty", "# nada\n", "ninguna materia", -1},
      {"header only", kHeader, "ninguna materia", -1},
      {"two fields", kHeader + "Matemáticas\tMAT\n", "tres campos", 2},
      {"four fields", kHeader + "Matemáticas\tMAT\tMATEM\tX\n", "tres campos", 2},
      {"empty code", kHeader + "Matemáticas\t \tMATEMATIC\n", "Falta el valor del campo COD", 2},
      {"empty long code", kHeader + "Matemáticas\tMAT\t\n", "CODLARGO", 2},
      {"empty name", kHeader + "\tMAT\tMATEMATIC\n", "NOMBRE", 2},
      {"code too long", kHeader + "Matemáticas\tMATEMATICAS\tMAT\n", "más de 10", 2},
      {"long code too long", kHeader + "Matemáticas\tMAT\tMATEMATICAS\n", "más de 10", 2},
      {"name too long", kHeader + name101 + "\tX\tX\n", "más de 100", 2},
      {"repeated name", kHeader + "Música\tMUS\tMUSICA\nLatín\tLAT\tLATIN\nMúsica\tMU\tMU\n",
       "línea 2", 4},
      {"repeated code", kHeader + "Música\tMUS\tMUSICA\nMusicología\tMUS\tMUSICOL\n", "línea 2", 3},
      {"not in Windows-1252", kHeader + "Matemáticas \xE2\x88\x91\tMAT\tMATEMATIC\n",
       "Windows-1252", 2},
      {"malformed UTF-8", kHeader + "Matem\xE1ticas\tMAT\tMATEMATIC\n", "UTF-8", 2},
      {"control character", kHeader + "Mate\x01m\tMAT\tMATEMATIC\n", "control", 2},
  };
  // Each case must throw; a case that parses without throwing is reported as accepted.
  for (const BadSource& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const RunError& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << c.what << ": " << e.message();
      EXPECT_EQ(e.context().record, c.line) << c.what;
      EXPECT_EQ(e.context().file, "materias.tsv") << c.what;
    }
  }
}

}  // namespace
}  // namespace tt::tools
