/*
 * Checks that ExportarCatalogos copies four sections of the document given to f.Seneca into their
 * tables: ORIGENES into ORIGENES_C, NIVELES into NIVELES_C, CURSOS_NIVELES into CUR_NIV_C and
 * AUTORIZACIONES into AUTORIZA_C. Integer positions are read as decimal numbers, and records with
 * a single dato are skipped. A document without origins writes no catalogue at all.
 * WriteOldCatalogues seeds earlier tables, so the tests can tell which ones the step replaced or
 * left alone.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "exchange/error.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "export_step_env.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::WriteRows;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;

XmlBuilder Catalogues() {
  XmlBuilder xml;
  // The second record shows "007" stored as 7 and a 60-character description cut to 50.
  xml.Section("ORIGENES")
      .Values({"3", "01", "Horas lectivas"})
      .Values({"007", "X", std::string(60, 'd')})  // description cut to 50
      .Values({"9"});                              // one dato: skipped
  // A level with only two datos is stored with an empty description.
  xml.Section("NIVELES").Values({"12", "ESO", "Educación Secundaria"}).Values({"13", "BACH"});
  xml.Section("CURSOS_NIVELES").Values({"4500", "12"}).Values({"4501", "13"});
  xml.Section("AUTORIZACIONES").Values({"1", "2", "3", "12"});
  return xml;
}

// Earlier catalogues with rows of their own, to see whether the step touched them.
void WriteOldCatalogues(Workspace& tables) {
  WriteRows(tables.Create(layouts::Origenes()), {{{"X_CATORIHOR", "1"}, {"C_ORIHOR", "viejo"}}});
  WriteRows(tables.Create(layouts::Niveles()), {{{"X_NIVCONPAGLEG", "1"}, {"C_NIVCON", "viejo"}}});
  WriteRows(tables.Create(layouts::CursosNiveles()),
            {{{"X_OFERTAMATRIG", "1"}, {"X_NIVCONPAGLEG", "1"}}});
  WriteRows(tables.Create(layouts::Autorizaciones()),
            {{{"X_ORIHORACTETP", "1"}, {"X_ACTIVIDAD", "1"}}});
}

TEST(ExportarCatalogos, CopiesTheFourCatalogues) {
  ExportStepEnv f;
  f.Seneca(Catalogues());
  f.Run(ExportarCatalogos);
  EXPECT_EQ(f.Read("ORIGENES_C", {"X_CATORIHOR", "C_ORIHOR", "D_ORIHOR"}),
            (Rows{{"3", "01", "Horas lectivas"}, {"7", "X", std::string(50, 'd')}}));
  EXPECT_EQ(f.Read("NIVELES_C", {"X_NIVCONPAGLEG", "C_NIVCON", "D_NIVCON"}),
            (Rows{{"12", "ESO", "Educación Secundaria"}, {"13", "BACH", ""}}));
  EXPECT_EQ(f.Read("CUR_NIV_C", {"X_OFERTAMATRIG", "X_NIVCONPAGLEG"}),
            (Rows{{"4500", "12"}, {"4501", "13"}}));
  EXPECT_EQ(
      f.Read("AUTORIZA_C", {"X_ORIHORACTETP", "X_ACTIVIDAD", "X_CATORIHOR", "X_NIVCONPAGLEG"}),
      (Rows{{"1", "2", "3", "12"}}));
  // Progress says "fila" for one row and "filas" otherwise.
  EXPECT_EQ(f.person.progress,
            (std::vector<std::string>{"ORIGENES_C: 2 filas", "NIVELES_C: 2 filas",
                                      "CUR_NIV_C: 2 filas", "AUTORIZA_C: 1 fila"}));
}

// With origins present, a missing section still replaces its table with an empty one: the old
// NIVELES_C row is gone, and AUTORIZA_C exists with no rows.
TEST(ExportarCatalogos, OriginsWithoutAuthorisationsLeaveAnEmptyTable) {
  ExportStepEnv f;
  WriteOldCatalogues(f.tables());
  XmlBuilder xml;
  xml.Section("ORIGENES").Values({"3", "01", "Horas lectivas"});
  f.Seneca(xml);
  f.Run(ExportarCatalogos);
  EXPECT_TRUE(f.tables().Exists("AUTORIZA_C"));
  EXPECT_TRUE(f.Read("AUTORIZA_C", {"X_ORIHORACTETP"}).empty());
  EXPECT_TRUE(f.Read("NIVELES_C", {"C_NIVCON"}).empty());
}

TEST(ExportarCatalogos, WithoutOriginsOnlyOrigenesCGoes) {
  for (bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "staged" : "direct");
    ExportStepEnv f(staged);
    Workspace folder = Workspace::Direct(f.folder().path());
    WriteOldCatalogues(folder);
    XmlBuilder xml;
    xml.Section("NIVELES").Values({"12", "ESO", "nuevo"});
    xml.Section("AUTORIZACIONES").Values({"1", "2", "3", "12"});
    f.Seneca(xml);
    f.Run(ExportarCatalogos);
    // In the staged run, ORIGENES_C is still on disk after the step and is gone only after Commit.
    // In both runs the other three catalogues keep their old rows and no progress is reported.
    if (staged) {
      EXPECT_TRUE(FindTableFile(f.folder().path(), "ORIGENES_C")) << "removed before commit";
      f.tables().Commit();
    }
    EXPECT_FALSE(FindTableFile(f.folder().path(), "ORIGENES_C"));
    EXPECT_EQ(f.Read("NIVELES_C", {"C_NIVCON"}), (Rows{{"viejo"}}));
    EXPECT_EQ(f.Read("CUR_NIV_C", {"X_OFERTAMATRIG"}), (Rows{{"1"}}));
    EXPECT_EQ(f.Read("AUTORIZA_C", {"X_ACTIVIDAD"}), (Rows{{"1"}}));
    EXPECT_TRUE(f.person.progress.empty());
    EXPECT_EQ(f.Notices(), std::vector<std::string>{"el documento no tiene orígenes de horas: "
                                                    "no se escriben catálogos: "});
  }
}

TEST(ExportarCatalogos, AnIntegerPositionNeedsADecimalInteger) {
  struct Case {
    const char* section;
    std::vector<std::string> values;
    long record;
    std::string value;
  };
  // Each case's record is the second of its section, after a valid one, so the error context must
  // name record 2 and the raw text that failed. An absent position reads as empty and fails too.
  const Case cases[] = {
      {"ORIGENES", {"3a", "01", "x"}, 2, "3a"},
      {"ORIGENES", {"", "01", "x"}, 2, ""},
      {"CURSOS_NIVELES", {"4500", "1.5"}, 2, "1.5"},
      {"AUTORIZACIONES", {"1", "2", "3"}, 2, ""},  // position 3 missing reads as empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.value);
    ExportStepEnv f;
    XmlBuilder xml;
    xml.Section("ORIGENES").Values({"1", "01", "x"});
    // Sections other than ORIGENES also need a valid first record; Values then adds the case's
    // record to the last section opened.
    if (c.section != std::string("ORIGENES")) xml.Section(c.section).Values({"1", "1", "1", "1"});
    xml.Values(c.values);
    f.Seneca(xml);
    // The step must throw RunError; reaching ADD_FAILURE means it returned normally.
    try {
      f.Run(ExportarCatalogos);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), "Se esperaba un número entero");
      EXPECT_EQ(e.context().section, c.section);
      EXPECT_EQ(e.context().record, c.record);
      EXPECT_EQ(e.context().value, c.value);
    }
  }
}

}  // namespace
}  // namespace tt
