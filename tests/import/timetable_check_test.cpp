// The look at the computed timetable before the document is written: hours per
// teacher and group, sessions without a day, and a SOLUC that looks outdated.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "import_fixture.h"
#include "support/spanish_locale.h"

namespace tt::testing {
namespace {

using namespace std::chrono_literals;

class TimetableCheckTest : public ImportTest {
 protected:
  TimetableCheckTest() {
    WriteSchool();
    WriteTable(ktemp, layouts::Profesores(),
               {{{"ABREV", "ANA"}, {"NOMBRE", "P\xe9rez Gil, Ana"}, {"X_EMPLEADO", "1001"}},
                {{"ABREV", "BEA"}, {"NOMBRE", "Ruiz Sol, Bea"}, {"X_EMPLEADO", "1002"}}});
    WriteTable(ktemp, layouts::Grupos(),
               {{{"ABREV", "ESO1A"}, {"DESCRIP", "1\xba ESO A"}, {"CLAVE", "U1"}},
                {{"ABREV", "ESO2A"}, {"DESCRIP", "2\xba ESO A"}, {"CLAVE", "U2"}}});
    WriteTable(ktemp, layouts::AsigNom(),
               {{{"COD", "MAT"}, {"NOMBRE", "Matem\xe1ticas"}},
                {{"COD", "LEN"}, {"NOMBRE", "Lengua"}},
                {{"COD", "#GUARDIA"}, {"NOMBRE", "Guardia"}, {"CODTAREA", "#GUARDIA"}}});
    WriteTable(ktemp, layouts::Asignaciones(),
               {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "ESO1A"}, {"HORAS", "3"}},
                {{"CASIG", "LEN"}, {"CPROF", "BEA"}, {"CGRUP", "ESO1A"}, {"HORAS", "2"}},
                // Without a teacher: reaches no timetable, so it is not counted.
                {{"CASIG", "LEN"}, {"CGRUP", "ESO2A"}, {"HORAS", "4"}},
                {{"CASIG", "#GUARDIA"}, {"CPROF", "BEA"}, {"HORAS", "1"}}});
    WriteSeneca();
  }

  // SOLUC written now, the export's tables `age` before it.
  void Timetable(const std::vector<Row>& rows, fs::file_time_type::duration age = 1h) {
    WriteSoluc(rows);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(ktemp))
      fs::last_write_time(entry.path(), entry.path().filename() == "SOLUC.DBF" ? now : now - age);
  }

  // ANA placed 2 of her 3 hours (one session has no day); BEA all of hers.
  std::vector<Row> OneHourMissing() {
    return {Lesson("ANA", "1", "1", "MAT"), Lesson("ANA", "1", "2", "MAT"),
            Lesson("ANA", "0", "0", "MAT"), Lesson("BEA", "2", "1", "LEN"),
            Lesson("BEA", "1", "1", "LEN"), Lesson("BEA", "1", "2", "#GUARDIA", "#GUARDIA", "")};
  }

  std::string SavedReport() const { return ReadFile(ktemp / kReportFile); }
};

TEST_F(TimetableCheckTest, ListsTeachersAndGroupsWhosePlacedHoursDifferWithTheirNames) {
  Timetable(OneHourMissing());
  RunCompleted();
  EXPECT_TRUE(person.questions.empty()) << "a current SOLUC asks nothing";
  const std::string& report = last.report;
  const std::string check =
      "\nComprobación del horario (SOLUC) con las tablas de trabajo:\n"
      "  SOLUC guardado el ";
  EXPECT_NE(report.find(check), std::string::npos) << report;
  const std::string findings =
      "  Profesores cuyas horas colocadas no coinciden con las planificadas (1):\n"
      "    - ANA (Pérez Gil, Ana): 3 horas planificadas en ASIGT, 2 colocadas\n"
      "  Grupos cuyas horas colocadas no coinciden con las planificadas (1):\n"
      "    - ESO1A (1º ESO A): 5 horas planificadas en ASIGT, 4 colocadas\n"
      "  Sesiones sin día (DIA 0), que no pasan al documento (1):\n"
      "    - registro 3: profesor ANA (Pérez Gil, Ana), materia MAT (Matemáticas), grupo ESO1A "
      "(1º ESO A)\n"
      "  No se cuentan las asignaciones ni las sesiones sin profesor.\n";
  EXPECT_NE(report.find(findings), std::string::npos) << report;
  EXPECT_EQ(report.find("AVISO: El horario"), std::string::npos) << report;
  EXPECT_EQ(report.find("AVISO: el horario"), std::string::npos) << report;
}

TEST_F(TimetableCheckTest, HoursThatAgreeAreSaidSo) {
  std::vector<Row> rows = OneHourMissing();
  rows[2] = Lesson("ANA", "2", "1", "MAT", "", "ESO1A", "A2");
  rows.push_back(Lesson("BEA", "2", "1", "LEN", "", ""));       // one hour more than planned
  rows.push_back(Lesson("ANA", "0", "0", "MAT", "", "ESO2A"));  // no day: not counted
  Timetable(rows);
  RunCompleted();
  const std::string& report = last.report;
  EXPECT_NE(report.find("  Horas de cada grupo: coinciden las planificadas y las colocadas (2).\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("    - BEA (Ruiz Sol, Bea): 3 horas planificadas en ASIGT, 4 colocadas\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("(1):\n    - registro 8: profesor ANA (Pérez Gil, Ana), materia MAT "
                        "(Matemáticas), grupo ESO2A (2º ESO A)\n"),
            std::string::npos)
      << report;
}

// Fractions of an hour add up as the field keeps them and show with a decimal
// comma; a HORAS that is not a number is named, not counted as nothing. All of it
// under a Spanish locale, as on the desktop program, where a reader that followed
// the locale would stop at the decimal point.
TEST_F(TimetableCheckTest, FractionalAndUnreadableHoursAreShownAsTheyAre) {
  SpanishLocale spanish;
#ifndef _WIN32
  ASSERT_TRUE(spanish.active()) << "falta es_ES.UTF-8: la genera scripts/install-deps.sh";
#endif
  WriteTable(ktemp, layouts::Asignaciones(),
             {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "ESO1A"}, {"HORAS", "0.1"}},
              {{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "ESO1A"}, {"HORAS", "0.2"}},
              {{"CASIG", "LEN"}, {"CPROF", "BEA"}, {"CGRUP", "ESO1A"}, {"HORAS", "7"}}});
  // Another program left text where the number was.
  std::string bytes = ReadFile(ktemp / "ASIGT.DBF");
  const size_t seven = bytes.find("7.0000");
  ASSERT_NE(seven, std::string::npos);
  bytes.replace(seven, 6, "   dos");
  temp.Write("KTEMP/ASIGT.DBF", bytes);
  Timetable(OneHourMissing());
  RunCompleted();
  const std::string& report = last.report;
  EXPECT_NE(
      report.find("    - ANA (Pérez Gil, Ana): 0,3 horas planificadas en ASIGT, 2 colocadas\n"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("  AVISO: asignaciones de ASIGT cuyas horas (HORAS) no son un número y no "
                        "se cuentan (1):\n    - registro 3: \"dos\"\n"),
            std::string::npos)
      << report;
}

TEST_F(TimetableCheckTest, TheReportOfAnImportNamesItsDocumentsCountsAndOutput) {
  Timetable(OneHourMissing());
  RunCompleted();
  ASSERT_EQ(last.counts.size(), 2u);
  EXPECT_EQ(last.counts[0].table, "HORARIOS_NO_REGULARES");
  EXPECT_EQ(last.counts[0].rows, 1u);
  EXPECT_EQ(last.counts[1].table, "HORARIOS_REGULARES");
  EXPECT_EQ(last.counts[1].rows, 4u);
  EXPECT_EQ(last.report_file, ktemp / kReportFile);
  EXPECT_EQ(SavedReport(), last.report);
  const std::string& report = last.report;
  EXPECT_NE(report.find("Trabajo: importación"), std::string::npos);
  EXPECT_NE(report.find("\n  Séneca: " + PathText(seneca_file) + "\n"), std::string::npos);
  EXPECT_NE(report.find("\nDocumento para Séneca:\n"
                        "  HORARIOS_NO_REGULARES: 2 profesores, 1 actividad\n"
                        "  HORARIOS_REGULARES: 2 profesores, 4 actividades\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\nDocumento generado: " + PathText(OutputFile()) + "\n"),
            std::string::npos);
  EXPECT_NE(report.find("  SOLUC: actividades sin día (DIA 0), no se incluyen (1)\n"
                        "    - registro 3 (PROF ANA, ASIG MAT)\n"),
            std::string::npos)
      << report;
  EXPECT_TRUE(report.ends_with("\nResultado: Proceso finalizado\n")) << report;
}

// SOLUC older than the export's tables: the person decides; No writes nothing.
TEST_F(TimetableCheckTest, SolucOlderThanTheTablesIsAskedAbout) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "Sí" : "No");
    fs::remove(OutputFile());
    person.questions.clear();
    person.confirm_answer = answer;
    Timetable(OneHourMissing(), -2h);  // the tables two hours after SOLUC
    const RunResult result = Run();

    ASSERT_EQ(person.questions.size(), 1u);
    const std::string& question = person.questions[0];
    EXPECT_EQ(question.rfind("|El horario (SOLUC) es anterior a la última exportación: SOLUC se "
                             "guardó el ",
                             0),
              0u)
        << question;
    EXPECT_TRUE(question.ends_with(
        "Si continúa, el documento para Séneca puede llevar un horario desfasado.\n\n"
        "¿Desea continuar?"))
        << question;
    EXPECT_NE(
        result.report.find("  AVISO: El horario (SOLUC) es anterior a la última exportación.\n"),
        std::string::npos)
        << result.report;
    EXPECT_EQ(SavedReport(), result.report);
    if (answer) {
      EXPECT_EQ(result.outcome, RunOutcome::Completed) << result.error;
      EXPECT_TRUE(fs::exists(OutputFile()));
    } else {
      EXPECT_EQ(result.outcome, RunOutcome::Stopped);
      EXPECT_FALSE(fs::exists(OutputFile()));
      EXPECT_TRUE(result.output.empty());
      EXPECT_TRUE(result.report.ends_with(
          "\nResultado: proceso detenido. El horario (SOLUC) parece desfasado respecto a las "
          "tablas de trabajo y se eligió no continuar. No se ha escrito el documento para "
          "Séneca.\n"))
          << result.report;
    }
  }
}

// File systems that keep times to two seconds may show a timetable saved just
// after the export as a little older than its tables: that is no stale timetable.
// The cases keep clear of the slack itself: some systems set times to the second.
TEST_F(TimetableCheckTest, ATimetableOlderByLessThanTheFileClocksSlackIsNotStale) {
  struct Case {
    fs::file_time_type::duration tables_after;
    bool asked;
  };
  for (const Case& c :
       {Case{-900ms, false}, Case{-1900ms, false}, Case{-3s, true}, Case{-10s, true}}) {
    SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(c.tables_after).count());
    person.questions.clear();
    person.confirm_answer = true;
    Timetable(OneHourMissing(), c.tables_after);
    const RunResult result = Run();
    EXPECT_EQ(result.outcome, RunOutcome::Completed) << result.error;
    EXPECT_EQ(person.questions.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(result.report.find("es anterior a la última exportación") != std::string::npos,
              c.asked);
  }
}

TEST_F(TimetableCheckTest, SolucNamingWhatTheTablesNoLongerHoldIsAskedAbout) {
  std::vector<Row> rows = OneHourMissing();
  rows.push_back(Lesson("ZOE", "1", "1", "FIS", "", "ESO9Z"));
  rows.push_back(Lesson("ZOE", "2", "1", "FIS", "", "ESO9Z"));
  rows.push_back(Lesson("ANA", "2", "1", "MAT", "", "ESO9Z"));
  Timetable(rows);
  person.confirm_answer = false;
  const RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  ASSERT_EQ(person.questions.size(), 1u);
  EXPECT_EQ(person.questions[0].rfind("|El horario (SOLUC) nombra profesores, materias o grupos "
                                      "que ya no están en las tablas de trabajo",
                                      0),
            0u)
      << person.questions[0];
  const std::string listed =
      "  AVISO: el horario (SOLUC) nombra lo que ya no está en las tablas de trabajo:\n"
      "    - profesores que no están en PROFT: ZOE (2 sesiones)\n"
      "    - materias que no están en ASIGNOMT: FIS (2 sesiones)\n"
      "    - grupos que no están en GRUPOST: ESO9Z (3 sesiones)\n";
  EXPECT_NE(result.report.find(listed), std::string::npos) << result.report;
  EXPECT_EQ(result.report.find("AVISO: El horario (SOLUC) es anterior"), std::string::npos);
  EXPECT_FALSE(fs::exists(OutputFile()));
}

TEST_F(TimetableCheckTest, AStoppedOrFailedImportStillLeavesItsReport) {
  Timetable(OneHourMissing());
  fs::remove(ktemp / "PERIODOS.DBF");
  RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  EXPECT_TRUE(result.report.ends_with(
      "\nResultado: proceso detenido. ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo "
      "XML de SÉNECA. No se ha escrito el documento para Séneca.\n"))
      << result.report;
  EXPECT_EQ(SavedReport(), result.report);

  fs::remove(ktemp / "PROFT.DBF");
  result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.report.find("\nError:\n  " + result.error.substr(0, 20)), std::string::npos)
      << result.report;
  EXPECT_EQ(SavedReport(), result.report);
}

}  // namespace
}  // namespace tt::testing
