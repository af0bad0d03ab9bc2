#include "exchange/run_report.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/path_text.h"
#include "support/temp_folder.h"

namespace tt {
namespace {

using testing::ReadFile;
using testing::TempFolder;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RunReport, ListsEveryPassedOverRecordWhateverTheirNumber) {
  RunResult result;
  result.outcome = RunOutcome::Completed;
  for (int i = 1; i <= 25; ++i)
    result.diagnostics.Add("MATERIAS", "oferta sin grupos", "oferta " + std::to_string(i));
  result.diagnostics.Add("PLANIFICACIÓN", "profesor desconocido en Séneca");
  const std::string text = RunReport(ReportKind::Export).Text(result);

  EXPECT_NE(text.find("Avisos y registros pasados por alto (26 en total):\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  MATERIAS: oferta sin grupos (25)\n    - oferta 1\n    - oferta 2\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    - oferta 25\n  PLANIFICACIÓN: profesor desconocido en Séneca (1)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(Occurrences(text, "    - oferta "), 25u);
  EXPECT_EQ(text.find("..."), std::string::npos);
}

TEST(RunReport, GivesDocumentsLinesCountsPartsAndOutputInThatOrder) {
  RunReport report(ReportKind::Export);
  report.AddDocument("Séneca", PathFromText("/datos/séneca.xml"));
  report.AddLine("Encontrado: 2 profesores");
  report.AddPart("Comprobación:", {"primera", "segunda\ncon dos líneas"});
  RunResult result;
  result.outcome = RunOutcome::Completed;
  result.counts = {{"PERIODOS", 1}, {"ASIGT", 3800}};
  result.output = PathFromText("/datos/ResultadoTesmoraséneca.xml");
  const std::string text = report.Text(result);

  EXPECT_EQ(text.rfind("INFORME DE TRANSTESMORA\nTrabajo: exportación", 0), 0u) << text;
  EXPECT_NE(text.find("\nFecha: "), std::string::npos);
  const std::string middle =
      "\nDocumentos leídos:\n  Séneca: /datos/séneca.xml\n\nEncontrado: 2 profesores\n\n"
      "Filas escritas en cada tabla:\n  PERIODOS: 1 fila\n  ASIGT: 3.800 filas\n\n"
      "Avisos y registros pasados por alto: ninguno.\n\n"
      "Comprobación:\n  primera\n  segunda\n  con dos líneas\n\n"
      "Documento generado: /datos/ResultadoTesmoraséneca.xml\n\n"
      "Resultado: Proceso finalizado\n";
  EXPECT_NE(text.find(middle), std::string::npos) << text;
}

TEST(RunReport, SaysHowEachRunEnded) {
  struct Case {
    ReportKind kind;
    RunOutcome outcome;
    const char* ending;
  };
  const Case cases[] = {
      {ReportKind::Export, RunOutcome::Completed, "\nResultado: Proceso finalizado\n"},
      {ReportKind::Import, RunOutcome::Completed, "\nResultado: Proceso finalizado\n"},
      {ReportKind::DryRun, RunOutcome::Completed,
       "\nResultado: la exportación se completaría. No se ha cambiado nada en la carpeta de "
       "trabajo.\n"},
      {ReportKind::Export, RunOutcome::FileMissing,
       "\nResultado: No existe archivo. No se ha hecho nada.\n"},
      {ReportKind::Export, RunOutcome::ForcedExit,
       "\nResultado: exportación abandonada en la ventana de niveles y cursos. Las tablas de "
       "trabajo quedan como estaban.\n"},
      {ReportKind::Export, RunOutcome::Abandoned,
       "\nResultado: exportación abandonada. Las tablas de trabajo quedan como estaban.\n"},
      {ReportKind::Import, RunOutcome::Stopped,
       "\nResultado: proceso detenido. Porque sí. No se ha escrito el documento para Séneca.\n"},
      {ReportKind::Import, RunOutcome::Failed,
       "\nResultado: el proceso no ha terminado por un error. No se ha escrito el documento para "
       "Séneca.\nError:\n  Falta PROFT\n  en C:\\KTEMP\n"},
      {ReportKind::Export, RunOutcome::Failed,
       "\nResultado: el proceso no ha terminado por un error. Las tablas de trabajo quedan como "
       "estaban.\nError:\n  Falta PROFT\n  en C:\\KTEMP\n"},
  };
  for (const Case& c : cases) {
    RunReport report(c.kind);
    report.SetStopReason("Porque sí.");
    RunResult result;
    result.outcome = c.outcome;
    result.error = "Falta PROFT\r\nen C:\\KTEMP";
    const std::string text = report.Text(result);
    const std::string ending = c.ending;
    EXPECT_TRUE(text.size() >= ending.size() &&
                text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
        << text;
  }
}

TEST(RunReport, IsSavedInTheFolderReplacingTheLastOne) {
  TempFolder dir;
  dir.Write(kReportFile, "el informe anterior, más largo que el nuevo ...................");
  RunResult result;
  result.outcome = RunOutcome::Completed;
  SaveReport(RunReport(ReportKind::Import), dir.path(), result);
  EXPECT_EQ(result.report_file, dir / kReportFile);
  EXPECT_EQ(ReadFile(dir / kReportFile), result.report);
  EXPECT_EQ(ReportFileNotice(result), "Informe guardado en " + PathText(dir / kReportFile));
}

TEST(RunReport, OneThatCannotBeSavedLeavesTheOutcomeAndIsStillThere) {
  TempFolder dir;
  // A folder where the file should go: it cannot be replaced by a file.
  std::filesystem::create_directories(dir / kReportFile / "dentro");
  for (const std::filesystem::path& folder : {dir.path(), dir / "no-existe"}) {
    RunResult result;
    result.outcome = RunOutcome::Completed;
    SaveReport(RunReport(ReportKind::Export), folder, result);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_TRUE(result.report_file.empty());
    EXPECT_NE(result.report.find("Resultado: Proceso finalizado"), std::string::npos);
    EXPECT_EQ(ReportFileNotice(result),
              "No se ha podido guardar el informe en la carpeta de trabajo "
              "(transtesmora-informe.txt).");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / kReportFile));
  EXPECT_EQ(ReportFileNotice(RunResult{}), "") << "no report, nothing to say";
}

TEST(RunReport, CountsCarryThousandsSeparators) {
  const std::pair<size_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1.000"}, {3800, "3.800"}, {1234567, "1.234.567"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(CountText(n), text) << n;
}

}  // namespace
}  // namespace tt
