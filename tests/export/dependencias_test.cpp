/*
 * Checks the step that turns the DEPENDENCIAS section into the AULAT table: each record with at
 * least two datos becomes one row whose abbreviation also fills DEPCENTRO, and the step reports
 * its row count as progress.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "export_step_env.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;

TEST(ExportarDependencias, TheKeyIsTheAbbreviation) {
  ExportStepEnv f;
  XmlBuilder xml;
  xml.Section("DEPENDENCIAS")
      .Values({"  4711 ", " Aula de Música "})
      .Values({"123456789012", "Gimnasio", "ignorado"})  // cut to 10 in both fields
      .Values({"9"})                                     // one dato: no row
      .Values({"4711", "Aula repetida"});                // keys are not compared
  // The 12-digit key becomes 1234567890 in both ABREV and DEPCENTRO, the third dato is dropped,
  // EDIFICIO and MAXALUM stay blank, and the second 4711 still makes its own row.
  f.Run(ExportarDependencias, xml);
  EXPECT_EQ(f.Read("AULAT", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
            (Rows{{"4711", "Aula de Música", "", "", "4711"},
                  {"1234567890", "Gimnasio", "", "", "1234567890"},
                  {"4711", "Aula repetida", "", "", "4711"}}));
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"AULAT: 3 filas"});
}

TEST(ExportarDependencias, AnEmptySectionLeavesAnEmptyTable) {
  ExportStepEnv f;
  XmlBuilder xml;
  xml.Section("DEPENDENCIAS");
  f.Run(ExportarDependencias, xml);
  EXPECT_TRUE(f.Read("AULAT", {"ABREV"}).empty());
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"AULAT: 0 filas"});
}

}  // namespace
}  // namespace tt
