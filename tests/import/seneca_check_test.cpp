// The check of the document for Séneca, through whole imports of a small school
// whose Séneca document lists everything the base timetable uses: each case
// spoils one thing and must show its finding, with the teacher's name, in the
// report; the base shows none.
#include "import/seneca_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "support/case_name.h"

namespace tt::testing {
namespace {

// A school whose Séneca document knows every key the base timetable writes.
class CheckedSchool : public ImportTest {
 public:
  // Holds the whole base school in members that cases can change freely before Import, since
  // nothing is written to disk until then.
  CheckedSchool() {
    WriteSchool();
    // The name is written with a Latin-1 byte, yet the findings expect "Ana Pérez Gil", so the
    // report relies on the import reading that byte as Latin-1.
    profesores = {{{"ABREV", "ANA"},
                   {"NOMBRE", "Ana P\xE9rez Gil"},
                   {"X_EMPLEADO", "1001"},
                   {"F_TOMAPOS", "01/09/2008"}},
                  {{"ABREV", "BEA"},
                   {"NOMBRE", "Beatriz Ruiz Soto"},
                   {"X_EMPLEADO", "1002"},
                   {"F_TOMAPOS", "01/09/2007"}}};
    // ANA has MAT in ESO1A on Monday in T1 and a guard (activity 7) on Tuesday in T1. BEA has LEN
    // in ESO1A on Monday in T2. Cases edit these rows by index.
    soluc = {Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1"),
             Lesson("ANA", "2", "1", "#GUARDIA", "#7", "", ""),
             Lesson("BEA", "1", "2", "LEN", "", "ESO1A", "A2")};
    // Each slot is key, label, start minute, end minute and frame. Cases edit index 2 (start) and
    // index 4 (frame): start 570 reads as 09:30.
    tramos = {{"T1", "08:30 - 09:25", "510", "565", "J1"},
              {"T2", "09:25 - 10:20", "565", "620", "J1"},
              {"V1", "16:00 - 17:00", "960", "1020", "J2"}};
    // Each unit is key, name and offer.
    units = {{"U1", "1\xC2\xBA ESO A", "C1"}, {"U2", "2\xC2\xBA ESO A", "C2"}};
    offers = {"C1", "C2"};
    // Activity 5 is regular and needs a unit (L_REQUNIDAD S); activity 7 is non-regular.
    activities = {{{"L_REGULAR", "S"}, {"X_ACTIVIDAD", "1"}, {"D_ACTIVIDAD", "Docencia"}},
                  {{"L_REGULAR", "S"},
                   {"X_ACTIVIDAD", "5"},
                   {"D_ACTIVIDAD",
                    "Tutor\xC3\xAD"
                    "a"},
                   {"L_REQUNIDAD", "S"}},
                  {{"L_REGULAR", "N"}, {"X_ACTIVIDAD", "7"}, {"D_ACTIVIDAD", "Guardia"}}};
  }

  // The slots, offers, activities and units sections are built from the members, so spoiling those
  // members changes the document. The day frames, subjects and rooms stay fixed.
  std::string Seneca() const {
    XmlBuilder b = SenecaBuilder();
    b.Section("JORNADAS_ESCOLARES")
        .Values({"J1",
                 "Ma\xC3\xB1"
                 "ana"})
        .Values({"J2", "Tarde"});
    b.Section("TRAMOS_HORARIOS");
    for (const std::vector<std::string>& t : tramos) b.Values(t);
    b.Section("CURSOS_DEL_CENTRO");
    for (const std::string& o : offers) b.Values({o, "Estudios " + o});
    // Each subject is offer, key and name; LEN has a different key under each offer.
    b.Section("MATERIAS")
        .Values({"C1", "M100", "Matem\xC3\xA1ticas"})
        .Values({"C1", "L200", "Lengua"})
        .Values({"C2", "L201", "Lengua"});
    b.Section("ACTIVIDADES");
    for (const std::vector<Dato>& a : activities) b.Record(a);
    b.Section("DEPENDENCIAS").Values({"A1", "Aula 1"}).Values({"A2", "Aula 2"});
    b.Section("UNIDADES");
    for (const std::vector<std::string>& u : units) b.Values(u);
    return b.Xml();
  }

  // Writes PROFT, SOLUC and the Séneca document, then runs expecting completion. Tests that expect
  // the run to stop do these steps themselves.
  void Import() {
    WriteTable(ktemp, layouts::Profesores(), profesores);
    WriteSoluc(soluc);
    WriteSeneca(Seneca());
    RunCompleted();
  }

  std::vector<Row> profesores, soluc;
  std::vector<std::vector<std::string>> tramos, units;
  std::vector<std::string> offers;
  std::vector<std::vector<Dato>> activities;
};

// The base must give no error, no warning, no note and no question to the person.
TEST(SenecaCheck, TheBaseSchoolHasNothingToSay) {
  CheckedSchool school;
  school.Import();
  EXPECT_TRUE(school.last.review.check.empty());
  EXPECT_TRUE(school.last.review.check_notes.empty());
  EXPECT_NE(
      school.last.report.find("Comprobación del documento para Séneca (0 errores, 0 avisos):\n"
                              "  Nada que Séneca pueda rechazar o leer mal.\n"),
      std::string::npos)
      << school.last.report;
  EXPECT_TRUE(school.person.questions.empty());
}

// One spoiled school with the single finding it must raise. error tells whether that finding is an
// error or only a warning.
struct CheckCase {
  const char* name;
  std::function<void(CheckedSchool&)> spoil;
  bool error;
  std::string title;   // the start of the finding's line
  std::string detail;  // one of its details, naming the teacher
};

// Makes gtest print only the case name when a parameter is shown.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class OneFinding : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OneFinding, IsReportedWithTheTeacherAndTheSession) {
  const CheckCase& c = GetParam();
  CheckedSchool school;
  c.spoil(school);
  school.Import();  // the scripted person answers Sí: the document is written
  const std::vector<ReviewEntry>& check = school.last.review.check;
  // Exactly one finding: each spoil must break one rule and leave the rest of the school clean.
  ASSERT_EQ(check.size(), 1u) << school.last.report;
  EXPECT_EQ(check[0].error, c.error);
  // rfind from position 0 returns 0 only when the text starts with the title.
  EXPECT_EQ(check[0].text.rfind(c.title, 0), 0u) << check[0].text;
  // In the report, findings are indented two spaces under their label and details four spaces
  // after a dash.
  const std::string label = c.error ? "  ERROR: " : "  AVISO: ";
  EXPECT_NE(school.last.report.find(label + c.title), std::string::npos) << school.last.report;
  EXPECT_NE(school.last.report.find("    - " + c.detail), std::string::npos) << school.last.report;
  // Errors are asked about before the document is written; warnings are not.
  EXPECT_EQ(school.person.questions.size(), c.error ? 1u : 0u);
  // With an error the file still exists, because the person confirms; the test with a No answer
  // checks the opposite.
  EXPECT_TRUE(fs::exists(school.OutputFile()));
}

// CaseName builds each instance's name from the case, so failures show which spoil broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneFinding,
    ::testing::Values(
        CheckCase{"TeacherInTwoSessions",
                  [](CheckedSchool& s) {
                    // A second lesson for ANA in the same Monday slot, with another group and
                    // room. This makes one session with a clash, and the detail lists both.
                    s.soluc.push_back(Lesson("ANA", "1", "1", "LEN", "", "ESO2A", "A2"));
                  },
                  true, "profesores en dos sesiones a la vez (1 sesión)",
                  "ANA (Ana Pérez Gil): lunes 08:30-09:25: Matemáticas [M100], 1º ESO A [U1], "
                  "Aula 1 [A1]; y a la vez: Lengua [L201], 2º ESO A [U2], Aula 2 [A2]"},
        CheckCase{"SessionWithoutSlot",
                  [](CheckedSchool& s) { s.soluc[0] = Lesson("ANA", "3", "1", "MAT"); }, true,
                  "sesiones sin día ni tramo",
                  "ANA (Ana Pérez Gil): sin día ni tramo (SOLUC, registro 1: día 3, hora 1, "
                  "marco \"0\"): Matemáticas [M100], 1º ESO A [U1], Aula 1 [A1]"},
        CheckCase{"NonRegularHourWithoutSlot",
                  [](CheckedSchool& s) {
                    // Day 5 has no slot, so the guard gets 0 minutes.
                    s.soluc[1] = Lesson("ANA", "5", "1", "#GUARDIA", "#7", "", "");
                  },
                  true, "horas no regulares sin minutos",
                  "ANA (Ana Pérez Gil): Guardia [7], 0 minutos"},
        CheckCase{"SlotSenecaDoesNotHave",
                  [](CheckedSchool& s) { s.tramos.erase(s.tramos.begin() + 1); }, true,
                  "sesiones en un tramo que no es del horario del centro en Séneca",
                  "BEA (Beatriz Ruiz Soto): lunes 09:25-10:20: Lengua [L200], 1º ESO A [U1], "
                  "Aula 2 [A2] (el documento de Séneca no tiene el tramo T2)"},
        CheckCase{"SlotOfAFrameSenecaDoesNotHave", [](CheckedSchool& s) { s.tramos[1][4] = "J9"; },
                  true, "sesiones en un tramo que no es del horario del centro en Séneca",
                  "BEA (Beatriz Ruiz Soto): lunes 09:25-10:20: Lengua [L200], 1º ESO A [U1], "
                  "Aula 2 [A2] (el tramo T2 es del marco J9, que el documento de Séneca no "
                  "tiene)"},
        CheckCase{"SlotWithOtherTimesInSeneca", [](CheckedSchool& s) { s.tramos[1][2] = "570"; },
                  true, "sesiones en un tramo que no es del horario del centro en Séneca",
                  "BEA (Beatriz Ruiz Soto): lunes 09:25-10:20: Lengua [L200], 1º ESO A [U1], "
                  "Aula 2 [A2] (en Séneca el tramo T2 va de 09:30 a 10:20)"},
        CheckCase{"UnknownRoom", [](CheckedSchool& s) { s.soluc[2][7].second = "A9"; }, true,
                  "aulas (X_DEPENDENCIA) que el documento de Séneca no tiene (1 sesión)",
                  "A9 en BEA (Beatriz Ruiz Soto): lunes 09:25-10:20: Lengua [L200], 1º ESO A "
                  "[U1], aula A9"},
        CheckCase{"UnknownUnit", [](CheckedSchool& s) { s.units.erase(s.units.begin()); }, true,
                  "unidades (X_UNIDAD) que el documento de Séneca no tiene (2 sesiones)",
                  "U1 en ANA (Ana Pérez Gil): lunes 08:30-09:25: Matemáticas [M100], ESO1A [U1], "
                  "Aula 1 [A1]"},
        CheckCase{"UnknownOffer", [](CheckedSchool& s) { s.offers = {"C2"}; }, true,
                  "ofertas (X_OFERTAMATRIG) que el documento de Séneca no tiene (2 sesiones)",
                  "C1 en BEA (Beatriz Ruiz Soto): lunes 09:25-10:20"},
        CheckCase{"UnknownSubject",
                  [](CheckedSchool& s) {
                    // ASIGT gives MAT in ESO1A the key M999, which MATERIAS lacks; only ANA's
                    // Monday lesson uses it, hence one session.
                    WriteTable(s.ktemp, layouts::Asignaciones(),
                               {{{"CASIG", "MAT"},
                                 {"CGRUP", "ESO1A"},
                                 {"CLAVE", "M999"},
                                 {"CLAVECURSO", "C1"}}});
                  },
                  true, "materias (X_MATERIAOMG) que el documento de Séneca no tiene (1 sesión)",
                  "M999 en ANA (Ana Pérez Gil): lunes 08:30-09:25: M999, 1º ESO A [U1]"},
        CheckCase{"UnknownActivity", [](CheckedSchool& s) { s.soluc[1][5].second = "#99"; }, true,
                  "actividades (X_ACTIVIDAD) que el documento de Séneca no tiene",
                  "99 en ANA (Ana Pérez Gil): 99, 55 minutos"},
        CheckCase{"RepeatedEmployee",
                  [](CheckedSchool& s) {
                    // A second PROFT row reuses employee 1001 under another abbreviation and has
                    // no lessons, so one employee would have two timetables.
                    s.profesores.push_back({{"ABREV", "ANA1"},
                                            {"NOMBRE", "Ana P\xE9rez Gil"},
                                            {"X_EMPLEADO", "1001"}});
                  },
                  true, "empleado con dos horarios (X_EMPLEADO repetido en PROFT)",
                  "1001 (Ana Pérez Gil): ANA (Ana Pérez Gil) con 2 sesiones y ANA1 (Ana Pérez "
                  "Gil) con ninguna sesión"},
        CheckCase{
            "GroupWithTwoSubjectsAtOnce", [](CheckedSchool& s) { s.soluc[2][2].second = "1"; },
            false, "grupos con dos materias a la vez que ninguna asignación marca como desdoble",
            "1º ESO A [U1]: lunes 08:30-09:25: Matemáticas [M100] (ANA) y Lengua [L200] (BEA)"},
        CheckCase{
            "ActivityWithoutTheUnitSenecaWants",
            [](CheckedSchool& s) {
              // A tutoring lesson without a group carries no X_UNIDAD, while activity 5 requires
              // one; ASIGT is rewritten so TUT has no group.
              s.soluc.push_back(Lesson("ANA", "2", "1", "TUT", "", "", ""));
              s.soluc.erase(s.soluc.begin() + 1);  // the guard at the same time
              // The MAT and LEN rows keep the base lessons free of findings, so that the tutoring
              // warning stays the only finding.
              WriteTable(
                  s.ktemp, layouts::Asignaciones(),
                  {{{"CASIG", "MAT"}, {"CGRUP", "ESO1A"}, {"CLAVE", "M100"}, {"CLAVECURSO", "C1"}},
                   {{"CASIG", "LEN"}, {"CGRUP", "ESO1A"}, {"CLAVECURSO", "C1"}},
                   {{"CASIG", "TUT"}, {"CLAVE", "M100"}}});
            },
            false, "actividad Tutoría [5] sin X_UNIDAD, que Séneca le exige",
            "ANA (Ana Pérez Gil): martes 08:30-09:25"},
        CheckCase{
            "ActivityKeyWhereTheSubjectGoes",
            [](CheckedSchool& s) {
              s.soluc.push_back(Lesson("BEA", "2", "1", "TUT", "", "ESO1A", "A2"));
              // ASIGT gives TUT the key "5", which is an activity and not a Séneca subject, so
              // X_MATERIAOMG carries 5 and only a warning follows.
              WriteTable(
                  s.ktemp, layouts::Asignaciones(),
                  {{{"CASIG", "MAT"}, {"CGRUP", "ESO1A"}, {"CLAVE", "M100"}, {"CLAVECURSO", "C1"}},
                   {{"CASIG", "LEN"}, {"CGRUP", "ESO1A"}, {"CLAVECURSO", "C1"}},
                   {{"CASIG", "TUT"}, {"CGRUP", "ESO1A"}, {"CLAVE", "5"}, {"CLAVECURSO", "C1"}}});
            },
            false, "actividad Tutoría [5] sin materia de Séneca en X_MATERIAOMG (lleva 5)",
            "BEA (Beatriz Ruiz Soto): martes 08:30-09:25"}),
    tt::testing::CaseName());

// The same subject in the same room for two groups is one lesson for both; a
// split marked in ASIGT (NCONEX) is no warning either.
TEST(SenecaCheck, SharedLessonsAndMarkedSplitsAreNoFindings) {
  CheckedSchool school;
  // Same teacher, subject and room as BEA's Monday LEN in ESO1A, but for ESO2A: both groups share
  // one lesson, not a clash.
  school.soluc.push_back(Lesson("BEA", "1", "2", "LEN", "", "ESO2A", "A2"));
  // Together with ANA's Tuesday MAT, this puts two subjects in ESO1A at once, which the NCONEX
  // marks below turn into a split.
  school.soluc.push_back(Lesson("BEA", "2", "1", "LEN", "", "ESO1A", "A2"));
  // Keeps ANA's Tuesday guard, since the next line gives its index to a MAT lesson.
  school.soluc.push_back(Lesson("ANA", "2", "1", "#GUARDIA", "#7", "", ""));
  school.soluc[1] = Lesson("ANA", "2", "1", "MAT", "", "ESO1A", "A1");
  // The same NCONEX value on both ESO1A assignments marks MAT and LEN as one split.
  WriteTable(school.ktemp, layouts::Asignaciones(),
             {{{"CASIG", "MAT"},
               {"CGRUP", "ESO1A"},
               {"CLAVE", "M100"},
               {"CLAVECURSO", "C1"},
               {"NCONEX", "1"}},
              {{"CASIG", "LEN"}, {"CGRUP", "ESO1A"}, {"CLAVECURSO", "C1"}, {"NCONEX", "1"}}});
  school.Import();
  EXPECT_TRUE(school.last.review.check.empty()) << school.last.report;
}

// With an error the person decides before anything is written; No writes nothing.
TEST(SenecaCheck, AnErrorAsksAndNoWritesNothing) {
  // Import is not used because the run has to stop rather than complete.
  CheckedSchool school;
  school.soluc[2][7].second = "A9";
  // The person answers No to the question about errors.
  school.person.confirm_answer = false;
  WriteTable(school.ktemp, layouts::Profesores(), school.profesores);
  school.WriteSoluc(school.soluc);
  school.WriteSeneca(school.Seneca());
  const RunResult result = school.Run();
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  ASSERT_EQ(school.person.questions.size(), 1u);
  EXPECT_NE(school.person.questions[0].find(
                "El documento para Séneca lleva errores que Séneca probablemente rechazará o "
                "leerá mal:\n  - aulas (X_DEPENDENCIA) que el documento de Séneca no tiene (1 "
                "sesión)\n"),
            std::string::npos)
      << school.person.questions[0];
  // Stopping after a No writes neither the XML nor the HTML result.
  EXPECT_FALSE(fs::exists(school.OutputFile()));
  EXPECT_FALSE(fs::exists(school.datos / "ResultadoTesmoracentro.html"));
  EXPECT_NE(result.report.find("Resultado: proceso detenido. El documento para Séneca lleva "
                               "errores"),
            std::string::npos)
      << result.report;
}

// A Séneca document without a list checks nothing against it, and says so.
TEST(SenecaCheck, AMissingListIsSaidNotFound) {
  CheckedSchool school;
  school.WriteSchool();
  WriteTable(school.ktemp, layouts::Profesores(), school.profesores);
  school.WriteSoluc(school.soluc);
  // A document with no sections at all: each missing list is skipped and named in the report, with
  // no finding.
  school.WriteSeneca(ImportTest::SenecaBuilder().Xml());
  school.RunCompleted();
  EXPECT_TRUE(school.last.review.check.empty()) << school.last.report;
  EXPECT_NE(school.last.report.find(
                "  No se comprueban las aulas: el documento de Séneca no tiene la sección "
                "DEPENDENCIAS.\n"),
            std::string::npos)
      << school.last.report;
}

}  // namespace
}  // namespace tt::testing
