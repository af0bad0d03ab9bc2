// The report of the batch tool's runs on the sample school: printed at the end,
// saved in the working folder, and copied where --informe says; and --estricto
// on a timetable older than the tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "sample_runs.h"
#include "support/temp_folder.h"
#include "timetable.h"

namespace tt::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Invoke;
using testing::Outcome;
using testing::ReadFile;

const fs::path kSample = TT_SAMPLE_DIR;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SampleReport : public ::testing::Test {
 protected:
  SampleReport() {
    fs::create_directories(ktemp_);
    fs::create_directories(docs_);
    for (const char* name : {"seneca.xml", "planificacion.xml"})
      fs::copy_file(kSample / name, docs_ / name);
  }

  Outcome Export(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"exportar",
                                     "--ktemp",
                                     ktemp_.string(),
                                     "--seneca",
                                     Seneca().string(),
                                     "--planificacion",
                                     (docs_ / "planificacion.xml").string(),
                                     "--senematerias",
                                     TT_SENEMATERIAS_FILE,
                                     "--niveles",
                                     (kSample / "niveles.txt").string(),
                                     "--marcos",
                                     "8101,8102"};
    args.insert(args.end(), more.begin(), more.end());
    return Invoke(args);
  }

  Outcome Import(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"importar", "--ktemp", ktemp_.string(), "--seneca",
                                     Seneca().string()};
    args.insert(args.end(), more.begin(), more.end());
    return Invoke(args);
  }

  // Export, then the stand-in's timetable.
  void ExportAndTimetable() {
    const Outcome exported = Export();
    ASSERT_EQ(exported.code, kExitOk) << exported.err;
    standin::PlanStats stats;
    standin::WriteSoluc(ktemp_, standin::PlanTimetable(ktemp_, stats));
  }

  fs::path Seneca() const { return docs_ / "seneca.xml"; }
  fs::path Output() const { return docs_ / "ResultadoTesmoraseneca.xml"; }
  std::string Report() const { return ReadFile(ktemp_ / kReportFile); }

  testing::TempFolder dir_;
  const fs::path ktemp_ = dir_ / "KTEMP";
  const fs::path docs_ = dir_ / "docs";
};

TEST_F(SampleReport, ExportReportCountsEveryTableAndListsEveryRecordWithNames) {
  const Outcome run = Export();
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_TRUE(run.out.ends_with("\n" + report)) << "the tool prints the report it saved";
  EXPECT_EQ(run.out.find("Resumen de lo que no se pudo tratar"), std::string::npos);

  // What the documents hold, said before the dialogs and in the report.
  const std::string found =
      "Encontrado: 45 profesores, 15 cursos, 20 grupos, 122 materias, 2 marcos horarios, 328 "
      "asignaciones de la planificación\n";
  EXPECT_LT(run.out.find(found), run.out.find("PERIODOS: 1 fila\n")) << run.out;
  EXPECT_NE(report.find("\n" + found), std::string::npos) << report;

  EXPECT_NE(report.find("  Séneca: " + PathText(Seneca()) +
                        "\n  Planificación: " + PathText(docs_ / "planificacion.xml") + "\n"),
            std::string::npos)
      << report;
  // A table reported twice keeps its place and takes its last number.
  const std::string counts =
      "\nFilas escritas en cada tabla:\n  PERIODOS: 1 fila\n  CURSOST: 15 filas\n"
      "  ASIGNOMT: 87 filas\n  ASIGNOMT2: 122 filas\n  PROFT: 45 filas\n  AULAT: 30 filas\n"
      "  GRUPOST: 20 filas\n  ASIGT: 326 filas\n  DIASHORAST: 91 filas\n  ORIGENES_C: 5 filas\n"
      "  NIVELES_C: 5 filas\n  CUR_NIV_C: 15 filas\n  AUTORIZA_C: 12 filas\n\n";
  EXPECT_NE(report.find(counts), std::string::npos) << report;
  // All thirteen offers without groups, not the first ten.
  EXPECT_NE(report.find("  MATERIAS: oferta sin grupos (13)\n"), std::string::npos) << report;
  EXPECT_EQ(Occurrences(report, "\n    - oferta 61"), 13u) << report;
  EXPECT_NE(report.find("    - oferta 6142: Preparación de Pedidos y Venta de Productos\n"),
            std::string::npos);
  // Teachers unknown to Séneca, with the names the planning document gives them.
  EXPECT_NE(report.find("  PLANIFICACIÓN: profesor desconocido en Séneca (2)\n"
                        "    - 59901 (Rey Fernández, Gloria)\n    - 59902 ("),
            std::string::npos)
      << report;
  EXPECT_TRUE(report.ends_with("\nResultado: Proceso finalizado\n")) << report;
}

TEST_F(SampleReport, ImportReportChecksTheTimetableAndNamesTheOutput) {
  ExportAndTimetable();
  const Outcome run = Import();
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.err, "") << "the stand-in's timetable raises no question";
  const std::string report = Report();
  EXPECT_TRUE(run.out.ends_with("\n" + report));
  EXPECT_NE(report.find("\nDocumento para Séneca:\n"
                        "  HORARIOS_NO_REGULARES: 45 profesores, 215 actividades\n"
                        "  HORARIOS_REGULARES: 45 profesores, 594 actividades\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\nDocumento generado: " + PathText(Output()) + "\n"), std::string::npos);
  // The stand-in leaves eight sessions without a day: their teachers and groups
  // lack those hours, and each session is listed with its names.
  EXPECT_NE(report.find("  Profesores cuyas horas colocadas no coinciden con las planificadas ("),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("  Sesiones sin día (DIA 0), que no pasan al documento (8):\n"
                        "    - registro 97: profesor PCV ("),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("AVISO: El horario"), std::string::npos) << report;
  EXPECT_EQ(report.find("AVISO: el horario"), std::string::npos) << report;
  // The sample school's document holds nothing Séneca would refuse; what every
  // school has by the way the tables are built is there as warnings.
  EXPECT_NE(report.find("\nComprobación del documento para Séneca (0 errores, "), std::string::npos)
      << report;
  EXPECT_EQ(report.find("ERROR:"), std::string::npos) << report;
  EXPECT_NE(report.find("  AVISO: actividad Tutoría lectiva [21] sin X_UNIDAD, que Séneca le "
                        "exige (L_REQUNIDAD) ("),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\nPágina de horarios: " + PathText(docs_ / "ResultadoTesmoraseneca.html") +
                        "\n"),
            std::string::npos)
      << report;
  EXPECT_NE(run.out.find("Página de horarios: " + PathText(docs_ / "ResultadoTesmoraseneca.html")),
            std::string::npos);
  EXPECT_TRUE(report.ends_with("\nResultado: Proceso finalizado\n"));
}

TEST_F(SampleReport, InformeWritesTheSameReportElsewhereForEitherCommand) {
  ExportAndTimetable();
  for (const char* command : {"exportar", "importar"}) {
    SCOPED_TRACE(command);
    const fs::path copy = dir_ / (std::string("informe-") + command + ".txt");
    const std::vector<std::string> more = {"--informe", copy.string()};
    const Outcome run = std::string(command) == "exportar" ? Export(more) : Import(more);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(ReadFile(copy), Report());
    EXPECT_NE(Report().find(std::string("Trabajo: ") +
                            (std::string(command) == "exportar" ? "exportación" : "importación")),
              std::string::npos);
  }
  const Outcome unwritable = Import({"--informe", (dir_ / "no-existe" / "informe.txt").string()});
  EXPECT_EQ(unwritable.code, kExitOk) << "a copy that cannot be written is only said";
  EXPECT_NE(unwritable.err.find("Aviso: no se ha podido escribir el informe en "),
            std::string::npos)
      << unwritable.err;
}

// SOLUC older than the tables: the tool warns and goes on, or with --estricto
// stops with "fallido" and writes no document.
TEST_F(SampleReport, EstrictoStopsOnATimetableOlderThanTheTables) {
  ExportAndTimetable();
  fs::last_write_time(ktemp_ / "SOLUC.DBF", fs::last_write_time(ktemp_ / "PROFT.DBF") - 1h);

  const Outcome strict = Import({"--estricto"});
  EXPECT_EQ(strict.code, kExitFailed);
  EXPECT_FALSE(fs::exists(Output()));
  EXPECT_NE(strict.err.find("Aviso: El horario (SOLUC) es anterior a la última exportación: "),
            std::string::npos)
      << strict.err;
  EXPECT_NE(strict.err.find("Respuesta: no (--estricto); el trabajo se detiene.\n"),
            std::string::npos)
      << strict.err;
  EXPECT_NE(Report().find("Resultado: proceso detenido. El horario (SOLUC) parece desfasado"),
            std::string::npos)
      << Report();

  const Outcome lenient = Import();
  EXPECT_EQ(lenient.code, kExitOk) << lenient.err;
  EXPECT_TRUE(fs::exists(Output()));
  EXPECT_NE(lenient.err.find("Aviso: El horario (SOLUC) es anterior a la última exportación: "),
            std::string::npos);
  EXPECT_NE(lenient.err.find("Respuesta: sí; se continúa (con --estricto se detendría).\n"),
            std::string::npos)
      << lenient.err;
  EXPECT_NE(Report().find("  AVISO: El horario (SOLUC) es anterior a la última exportación.\n"),
            std::string::npos);
  EXPECT_TRUE(Report().ends_with("\nResultado: Proceso finalizado\n"));
}

// The page can be copied elsewhere, but never over what the run reads or writes:
// such a command line is refused before anything is done.
TEST_F(SampleReport, HorariosCopiesThePageButNotOverWhatTheRunUses) {
  ExportAndTimetable();
  for (const fs::path& taken :
       {Seneca(), Output(), docs_ / "ResultadoTesmoraseneca.anterior.xml", ktemp_ / "SOLUC.DBF",
        docs_ / ".." / "docs" / "seneca.xml", ktemp_ / "transtesmora-informe.txt"}) {
    SCOPED_TRACE(PathText(taken));
    const std::string before = fs::exists(taken) ? ReadFile(taken) : "";
    const Outcome refused = Import({"--horarios", taken.string()});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_EQ(refused.err.rfind("Error: no se puede escribir la página de horarios en ", 0), 0u)
        << refused.err;
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_EQ(fs::exists(taken) ? ReadFile(taken) : "", before);
  }
  const fs::path copy = dir_ / "horarios.html";
  const Outcome run = Import({"--horarios", copy.string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(ReadFile(copy), ReadFile(docs_ / "ResultadoTesmoraseneca.html"));
  const Outcome unwritable = Import({"--horarios", (dir_ / "no-existe" / "h.html").string()});
  EXPECT_EQ(unwritable.code, kExitOk) << "a copy that cannot be written is only said";
  EXPECT_NE(unwritable.err.find("Aviso: no se ha podido escribir la página de horarios en "),
            std::string::npos)
      << unwritable.err;
}

// A Séneca document that lacks a room the timetable uses: an error of the check.
// The tool warns and writes; with --estricto it stops before writing anything.
TEST_F(SampleReport, EstrictoStopsOnAnErrorForSeneca) {
  ExportAndTimetable();
  std::string seneca = ReadFile(Seneca());
  const std::string room =
      "<dato nombre_dato=\"X_DEPENDENCIA\">4001</dato>\n        "
      "<dato nombre_dato=\"D_DEPENDENCIA\">Aula 1.01</dato>";
  ASSERT_NE(seneca.find(room), std::string::npos);
  seneca.replace(seneca.find(room), room.size(),
                 "<dato nombre_dato=\"X_DEPENDENCIA\">4999</dato><dato>Otra</dato>");
  dir_.Write("docs/seneca.xml", seneca);

  const Outcome strict = Import({"--estricto"});
  EXPECT_EQ(strict.code, kExitFailed);
  EXPECT_FALSE(fs::exists(Output()));
  EXPECT_FALSE(fs::exists(docs_ / "ResultadoTesmoraseneca.html"));
  EXPECT_NE(strict.err.find("Aviso: El documento para Séneca lleva errores que Séneca "
                            "probablemente rechazará o leerá mal:\n  - aulas (X_DEPENDENCIA) que "
                            "el documento de Séneca no tiene ("),
            std::string::npos)
      << strict.err;
  EXPECT_NE(strict.err.find("Respuesta: no (--estricto); el trabajo se detiene.\n"),
            std::string::npos);
  EXPECT_NE(Report().find("\n  ERROR: aulas (X_DEPENDENCIA) que el documento de Séneca no tiene ("),
            std::string::npos)
      << Report();

  const Outcome lenient = Import();
  EXPECT_EQ(lenient.code, kExitOk) << lenient.err;
  EXPECT_TRUE(fs::exists(Output()));
  EXPECT_NE(lenient.err.find("Respuesta: sí; se continúa (con --estricto se detendría).\n"),
            std::string::npos);
}

TEST_F(SampleReport, AReportThatCannotBeSavedLeavesTheRunCompleted) {
  fs::create_directories(ktemp_ / kReportFile / "dentro");
  const Outcome run = Export();
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_NE(run.err.find("Aviso: No se ha podido guardar el informe en la carpeta de trabajo "
                         "(transtesmora-informe.txt).\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\nResultado: Proceso finalizado\n"), std::string::npos)
      << "the report is printed all the same";
  EXPECT_TRUE(fs::exists(ktemp_ / "PROFT.DBF"));
}

}  // namespace
}  // namespace tt::cli
