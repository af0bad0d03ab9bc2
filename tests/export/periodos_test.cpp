/*
 * Tests the export step that fills the PERIODOS table. Each case builds a document with
 * XmlBuilder, runs ExportarPeriodos through a fresh ExportStepEnv once plain and once indented,
 * and compares the CURSOANNO, F_INICIO and F_FIN columns read back. The cases fix which sections
 * give rows, how the year is cut and trimmed, and when the first JORNADAS_ESCOLARES record
 * supplies the dates. Two more tests check the notice for a missing year and that an old table and
 * its PERIODOS.MDX file are replaced.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export_step_env.h"

namespace tt::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Adds a section with three datos: year, start date, end date. The step reads datos by position,
// not name, as the OTRA case with datos A, B and C shows.
XmlBuilder& YearSection(XmlBuilder& xml, const std::string& anno, const std::string& inicio,
                        const std::string& fin) {
  return xml.Section("ANNO_ACADEMICO")
      .SectionDato("C_ANNO", anno)
      .SectionDato("F_INICIO", inicio)
      .SectionDato("F_FIN", fin);
}

// Only the first frame record ever feeds a fallback row, with dates 15/09/2008 and 22/06/2009. The
// second record shows that later frames are not used.
XmlBuilder& Frames(XmlBuilder& xml) {
  return xml.Section("JORNADAS_ESCOLARES")
      .Values({"1", "Jornada", "15/09/2008", "22/06/2009"})
      .Values({"2", "Otra", "01/01/2009", "02/02/2009"});
}

struct PeriodosCase {
  const char* name;
  XmlBuilder xml;
  Rows expected;
};

std::vector<PeriodosCase> Cases() {
  std::vector<PeriodosCase> cases;
  {
    XmlBuilder xml;
    YearSection(xml, "2008", "01/09/2008", "30/06/2009");
    xml.Section("CURSOS_DEL_CENTRO").Values({"1", "ESO"});
    Frames(xml);
    // CURSOS_DEL_CENTRO has records but no datos, so it adds no row. The year section's own dates
    // are complete, so the frame is not used.
    cases.push_back(
        {"year section then a section of records", xml, {{"2008", "01/09/2008", "30/06/2009"}}});
  }
  {
    XmlBuilder xml;
    YearSection(xml, "2008/09", "01/09/2008", "30/06/2009");
    // "2008/09" keeps only its first four characters.
    cases.push_back({"year cut to four", xml, {{"2008", "01/09/2008", "30/06/2009"}}});
  }
  {
    XmlBuilder xml;
    YearSection(xml, "2008", "", "30/06/2009");
    Frames(xml);
    // Both frame dates replace the year's dates, including the end date 30/06/2009 that was given.
    cases.push_back({"missing start date takes both dates of the first frame",
                     xml,
                     {{"2008", "15/09/2008", "22/06/2009"}}});
  }
  {
    XmlBuilder xml;
    YearSection(xml, "  2008 ", "  01/09/2008  ", " 30/06/2009");
    cases.push_back({"padded values are trimmed", xml, {{"2008", "01/09/2008", "30/06/2009"}}});
  }
  {
    XmlBuilder xml;
    YearSection(xml, "2008", "", "");
    xml.Section("OTRA")
        .SectionDato("A", "2009")
        .SectionDato("B", "01/10/2009")
        .SectionDato("C", "");
    Frames(xml);
    // Each of the first two sections with datos makes a row. Only the last row, whose start is
    // empty, takes the frame dates; the first keeps its empty dates.
    cases.push_back({"two sections with datos: two rows, fallback only on the last",
                     xml,
                     {{"2008", "", ""}, {"2009", "15/09/2008", "22/06/2009"}}});
  }
  {
    XmlBuilder xml;
    YearSection(xml, "2008", "", "");
    // A frame record with one value has no dates to give, so the row keeps them empty and no error
    // is raised.
    xml.Section("JORNADAS_ESCOLARES").Values({"1"});
    cases.push_back(
        {"a first frame with a single dato leaves the dates empty", xml, {{"2008", "", ""}}});
  }
  {
    XmlBuilder xml;
    // A third dato that is absent counts as a missing end date. The fallback then replaces the
    // given start "x" as well.
    xml.Section("ANNO_ACADEMICO").SectionDato("C_ANNO", "2008").SectionDato("F_INICIO", "x");
    Frames(xml);
    cases.push_back({"a section with two datos lacks its end date: fallback",
                     xml,
                     {{"2008", "15/09/2008", "22/06/2009"}}});
  }
  {
    XmlBuilder xml;
    xml.Section("CURSOS_DEL_CENTRO").Values({"1", "ESO"});
    Frames(xml);
    cases.push_back({"no year anywhere: the frame's dates still make a row",
                     xml,
                     {{"", "15/09/2008", "22/06/2009"}}});
  }
  {
    XmlBuilder xml;
    xml.Section("CURSOS_DEL_CENTRO").Values({"1", "ESO"});
    cases.push_back({"no year and no frame: an empty table", xml, {}});
  }
  return cases;
}

TEST(ExportarPeriodos, RowsFromTheFirstTwoSectionsOrTheFirstFrame) {
  for (const PeriodosCase& c : Cases()) {
    // Each case runs with the document both plain and indented, so layout between elements must
    // not change the rows.
    for (bool indented : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (indented ? " (indented)" : ""));
      ExportStepEnv env;
      ExportarPeriodos(env.Context(c.xml, indented));
      EXPECT_EQ(env.Read("PERIODOS", {"CURSOANNO", "F_INICIO", "F_FIN"}), c.expected);
    }
  }
}

// The missing year is reported as exactly one notice, even though the frame still produces a row.
TEST(ExportarPeriodos, AMissingYearIsNoted) {
  XmlBuilder xml;
  xml.Section("CURSOS_DEL_CENTRO").Values({"1", "ESO"});
  Frames(xml);
  ExportStepEnv env;
  ExportarPeriodos(env.Context(xml));
  ASSERT_EQ(env.Notices().size(), 1u);
  EXPECT_NE(env.Notices()[0].find("año académico"), std::string::npos);
}

TEST(ExportarPeriodos, ReplacesTheOldTableAndItsIndex) {
  ExportStepEnv env;
  // An existing PERIODOS table and a stale PERIODOS.MDX index are laid down first. The step must
  // remove the index, write a new table with only this run's row, and report one progress line.
  env.tables().Create(layouts::Periodos()).Close();
  std::ofstream(env.folder() / "PERIODOS.MDX") << "indice";
  XmlBuilder xml;
  YearSection(xml, "2008", "01/09/2008", "30/06/2009");
  ExportarPeriodos(env.Context(xml));
  EXPECT_FALSE(std::filesystem::exists(env.folder() / "PERIODOS.MDX"));
  EXPECT_EQ(env.Read("PERIODOS", {"CURSOANNO"}), Rows{{"2008"}});
  EXPECT_EQ(env.person.progress, std::vector<std::string>{"PERIODOS: 1 fila"});
}

}  // namespace
}  // namespace tt::testing
