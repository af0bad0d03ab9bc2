// The contents of the two timetable sections: which lesson goes where, how the
// activities are numbered, and how each regular lesson is translated back to
// Séneca's keys, look-up by look-up.
#include <gtest/gtest.h>

#include <functional>

#include "import_fixture.h"

namespace tt::testing {
namespace {

class ImportSectionsTest : public ImportTest {
 public:
  // Writes the school tables and the Séneca document, so each test only has to write its own SOLUC
  // before running. HourOriginAuthorisation calls this by hand on the fresh fixtures it builds.
  void SetUp() override {
    WriteSchool();
    WriteSeneca();
  }

  // The seq and registros of each teacher group of a section, and the seq of
  // its activities: "HORARIO_REGULAR_PROFESOR_1/2: ACTIVIDAD_1 ACTIVIDAD_2".
  std::vector<std::string> Shape(const std::string& section) const {
    std::vector<std::string> out;
    Document doc = Output();
    // Teacher groups come out in document order, so the expected vectors also check ordering. For
    // example, a first teacher with two activities yields "HORARIO_REGULAR_PROFESOR_1/2:
    // ACTIVIDAD_1 ACTIVIDAD_2".
    for (const Element& teacher : doc.Records(section)) {
      std::string line = teacher.Attribute("seq") + "/" + teacher.Attribute("registros") + ":";
      for (const Element& activity : teacher.Records()) line += " " + activity.Attribute("seq");
      out.push_back(line);
    }
    return out;
  }
};

// The datos of a regular activity, with the dates of the school year.
std::string Regular(const std::string& dia, const std::string& tramo, const std::string& aula,
                    const std::string& unidad, const std::string& oferta,
                    const std::string& materia, const std::string& ini, const std::string& fin,
                    const std::string& actividad) {
  // The fields are joined in the same order in which Activities flattens an activity, so this
  // string has to match it byte for byte. The school-year dates are fixed.
  return "N_DIASEMANA=" + dia + "|X_TRAMO=" + tramo + "|X_DEPENDENCIA=" + aula +
         "|X_UNIDAD=" + unidad + "|X_OFERTAMATRIG=" + oferta + "|X_MATERIAOMG=" + materia +
         "|F_INICIO=15/09/2008|F_FIN=22/06/2009|N_HORINI=" + ini + "|N_HORFIN=" + fin +
         "|X_ACTIVIDAD=" + actividad;
}

TEST_F(ImportSectionsTest, LessonsGoToTheirSectionNumberedPerTeacher) {
  // A TAREA or subject starting with '#' makes a lesson non-regular, while "G#" has its hash later
  // and stays regular. ANA ends up with two lessons in each section and BEA with one, and the
  // day-0 lesson goes to neither.
  WriteSoluc({Lesson("ANA", "1", "1", "#GUARDIA", "#3"), Lesson("ANA", "1", "2", "G#"),
              Lesson("BEA", "1", "1", "#GUARDIA", "#3"), Lesson("ANA", "2", "1", ""),
              Lesson("ANA", "2", "1", "#GUARDIA", "#3"), Lesson("ANA", "0", "", "#GUARDIA"),
              Lesson("BEA", "1", "2", "MAT")});
  RunCompleted();
  EXPECT_EQ(Shape("HORARIOS_NO_REGULARES"),
            (std::vector<std::string>{"HORARIO_NO_REGULAR_PROFESOR_1/2: ACTIVIDAD_1 ACTIVIDAD_2",
                                      "HORARIO_NO_REGULAR_PROFESOR_2/1: ACTIVIDAD_1"}));
  EXPECT_EQ(Shape("HORARIOS_REGULARES"),
            (std::vector<std::string>{"HORARIO_REGULAR_PROFESOR_1/2: ACTIVIDAD_1 ACTIVIDAD_2",
                                      "HORARIO_REGULAR_PROFESOR_2/1: ACTIVIDAD_1"}));
  // Each section reports its teacher and activity counts; the day-0 lesson is not counted.
  EXPECT_EQ(person.progress,
            (std::vector<std::string>{"HORARIOS_NO_REGULARES: 2 profesores, 3 actividades",
                                      "HORARIOS_REGULARES: 2 profesores, 3 actividades"}));
}

TEST_F(ImportSectionsTest, TeachersSharingAnAbbreviationBothGetItsLessons) {
  // Two PROFT rows share the abbreviation ANA but have different X_EMPLEADO. Each becomes its own
  // teacher group, in table order, and each repeats ANA's lessons.
  WriteTable(ktemp, layouts::Profesores(),
             {{{"ABREV", "ANA"}, {"X_EMPLEADO", "1001"}, {"F_TOMAPOS", "01/09/2008"}},
              {{"ABREV", "ANA"}, {"X_EMPLEADO", "1003"}, {"F_TOMAPOS", "01/09/2006"}}});
  WriteSoluc({Lesson("ANA", "1", "1", "MAT"), Lesson("ANA", "1", "2", "#GUARDIA", "4")});
  RunCompleted();
  Document doc = Output();
  for (const char* section : {"HORARIOS_REGULARES", "HORARIOS_NO_REGULARES"}) {
    const std::vector<Element> teachers = doc.Records(section);
    ASSERT_EQ(teachers.size(), 2u);
    EXPECT_EQ(Flat(teachers[0]), "X_EMPLEADO=1001|F_TOMAPOS=01/09/2008");
    EXPECT_EQ(Flat(teachers[1]), "X_EMPLEADO=1003|F_TOMAPOS=01/09/2006");
    EXPECT_EQ(teachers[0].Records().size(), 1u) << section;
    EXPECT_EQ(teachers[1].Records().size(), 1u) << section;
  }
  // Sharing an abbreviation raises no diagnostic here.
  EXPECT_EQ(last.diagnostics.Summary(), "");
}

TEST_F(ImportSectionsTest, NonRegularActivityAndMinutes) {
  // TAREA loses one leading hash, giving 7, 7, #7 and the empty key. A 55-minute slot (510 to 565)
  // gives N_MINSEN 55. Frame "1" puts the fifth lesson in V1 (960 to 1020), which gives 60
  // minutes. Day 3 has no slot, so it gives 0 minutes and a diagnostic.
  WriteSoluc({Lesson("ANA", "1", "1", "#GUARDIA", "#7"), Lesson("ANA", "1", "2", "#GUARDIA", "7"),
              Lesson("ANA", "2", "1", "#GUARDIA", "##7"), Lesson("ANA", "2", "1", "#GUARDIA", ""),
              Lesson("ANA", "1", "1", "#GUARDIA", "8", "", "", "1"),
              Lesson("ANA", "3", "1", "#GUARDIA", "9")});
  RunCompleted();
  EXPECT_EQ(Activities("HORARIOS_NO_REGULARES"),
            (std::vector<std::string>{"X_ACTIVIDAD=7|N_MINSEN=55", "X_ACTIVIDAD=7|N_MINSEN=55",
                                      "X_ACTIVIDAD=#7|N_MINSEN=55", "X_ACTIVIDAD=|N_MINSEN=55",
                                      "X_ACTIVIDAD=8|N_MINSEN=60", "X_ACTIVIDAD=9|N_MINSEN=0"}));
  EXPECT_NE(last.diagnostics.Summary().find(
                "HORARIOS_NO_REGULARES: actividades cuyo tramo no está en DIASHORAST"),
            std::string::npos);
}

TEST_F(ImportSectionsTest, RegularLessonsTranslatedBackToSenecaKeys) {
  struct Case {
    const char* name;
    Row lesson;
    std::string expected;
  };
  // Every case becomes one SOLUC row and all run in a single import, so a row whose lookups fail
  // must not inherit keys from the previous row. Subject keys come from the assignment, or from
  // MATERIAS through the offer (LEN in C1 gives L200). Without an assignment the group's unit
  // decides (ESO2A gives U2, C2 and L201). A missing slot blanks the day and tramo and zeroes the
  // times. TAREA "#12" gives activity 12, and otherwise the activity defaults to 1 except for TUT,
  // which gets 5.
  const Case cases[] = {
      {"asignación completa", Lesson("ANA", "1", "1", "MAT"),
       Regular("1", "T1", "A1", "U1", "C1", "M100", "510", "565", "1")},
      {"asignación sin materia: materia por la oferta", Lesson("ANA", "1", "2", "LEN"),
       Regular("1", "T2", "A1", "U1", "C1", "L200", "565", "620", "1")},
      {"sin asignación: oferta del grupo", Lesson("ANA", "1", "1", "LEN", "", "ESO2A"),
       Regular("1", "T1", "A1", "U2", "C2", "L201", "510", "565", "1")},
      {"materia desconocida", Lesson("ANA", "1", "1", "FIS"),
       Regular("1", "T1", "A1", "U1", "C1", "", "510", "565", "1")},
      {"grupo desconocido", Lesson("ANA", "1", "1", "MAT", "", "XXX"),
       Regular("1", "T1", "A1", "", "", "", "510", "565", "1")},
      {"sin tramo tras una con tramo", Lesson("ANA", "1", "9", "MAT"),
       Regular("", "", "A1", "U1", "C1", "M100", "0", "0", "1")},
      {"segundo marco", Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1", "1"),
       Regular("1", "V1", "A1", "U1", "C1", "M100", "960", "1020", "1")},
      {"aula en blanco", Lesson("ANA", "2", "1", "MAT", "", "ESO1A", "   "),
       Regular("2", "T1", "", "U1", "C1", "M100", "510", "565", "1")},
      {"tarea con almohadilla", Lesson("ANA", "1", "1", "TUT", "#12"),
       Regular("1", "T1", "A1", "U1", "C1", "", "510", "565", "12")},
      {"tarea vacía: la de la materia", Lesson("ANA", "1", "1", "TUT"),
       Regular("1", "T1", "A1", "U1", "C1", "", "510", "565", "5")},
      {"asignatura vacía", Lesson("ANA", "1", "1", ""),
       Regular("1", "T1", "A1", "U1", "C1", "", "510", "565", "1")},
  };
  std::vector<Row> rows;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    rows.push_back(c.lesson);
    expected.push_back(c.expected);
  }
  WriteSoluc(rows);
  RunCompleted();
  const std::vector<std::string> got = Activities("HORARIOS_REGULARES");
  // Sizes are asserted first so that indexing cases[i] by the output position stays in range.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << cases[i].name;
}

// The hour origin of a regular lesson (MAT in ESO1A has level 12; LEN in ESO1A
// has none). ORIGENES_C: code 01 has category 3, code 02 none.
TEST_F(ImportSectionsTest, HourOriginAuthorisation) {
  const std::vector<Row> origenes = {{{"X_CATORIHOR", "3"}, {"C_ORIHOR", "01"}},
                                     {{"C_ORIHOR", "02"}}};
  // Builds an authorisation row of category 3, the category of origin code 01, for one activity
  // and level; value is what X_ORIHORACTETP should carry when the row matches.
  auto authorised = [](const char* value, const char* activity, const char* level) {
    return Row{{"X_ORIHORACTETP", value},
               {"X_ACTIVIDAD", activity},
               {"X_CATORIHOR", "3"},
               {"X_NIVCONPAGLEG", level}};
  };
  struct Case {
    const char* name;
    std::function<void(ImportSectionsTest&)> catalogues;
    Row lesson;
    std::optional<std::string> expected;  // X_ORIHORACTETP, or none
    bool noticed = false;
  };
  auto with = [&](std::vector<Row> autoriza) {
    // origenes is captured by reference, which holds only because every catalogue writer is called
    // inside this test while origenes is alive.
    return [&origenes, autoriza](ImportSectionsTest& t) { t.WriteCatalogues(origenes, autoriza); };
  };
  const Row mat = Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1", "0", "01");
  // Without ORIGENES_C, or with it empty, the field is left out. The first matching authorisation
  // gives its value. No match gives a single space, and the notice appears only when the level or
  // the activity number cannot be had at all. A blank origin, an unknown origin or an origin
  // without a category leaves the field out. "#007" is matched as activity 7.
  const Case cases[] = {
      {"sin ORIGENES_C", [](ImportSectionsTest&) {}, mat, std::nullopt},
      {"ORIGENES_C vacía",
       [](ImportSectionsTest& t) { WriteTable(t.ktemp, layouts::Origenes(), {}); }, mat,
       std::nullopt},
      {"autorizada", with({authorised("77", "1", "12")}), mat, "77"},
      {"la primera autorización gana",
       with({authorised("77", "1", "12"), authorised("78", "1", "12")}), mat, "77"},
      {"sin autorización", with({authorised("77", "2", "12")}), mat, " "},
      {"origen en blanco", with({authorised("77", "1", "12")}),
       Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1", "0", "  "), std::nullopt},
      {"origen desconocido", with({authorised("77", "1", "12")}),
       Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1", "0", "99"), std::nullopt},
      {"categoría en blanco", with({authorised("77", "1", "12")}),
       Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1", "0", "02"), std::nullopt},
      {"actividad como número entero", with({authorised("88", "7", "12")}),
       Lesson("ANA", "1", "1", "MAT", "#007", "ESO1A", "A1", "0", "01"), "88"},
      {"nivel vacío", with({authorised("77", "1", "12")}),
       Lesson("ANA", "1", "1", "LEN", "", "ESO1A", "A1", "0", "01"), " ", true},
      {"actividad no numérica", with({authorised("77", "1", "12")}),
       Lesson("ANA", "1", "1", "MAT", "G1", "ESO1A", "A1", "0", "01"), " ", true},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps one case's catalogues out of the next, and SetUp has to
    // be called by hand because gtest does not run it for these.
    ImportSectionsTest t;
    t.SetUp();
    c.catalogues(t);
    t.WriteSoluc({c.lesson});
    RunResult result = t.Run();
    ASSERT_EQ(result.outcome, RunOutcome::Completed) << c.name << ": " << result.error;
    const std::vector<std::string> got = t.Activities("HORARIOS_REGULARES");
    ASSERT_EQ(got.size(), 1u) << c.name;
    // The 16 characters of "|X_ORIHORACTETP=" are skipped, and substr then reads to the end, so
    // the check relies on this field being flattened last.
    const size_t at = got[0].find("|X_ORIHORACTETP=");
    if (c.expected) {
      ASSERT_NE(at, std::string::npos) << c.name << ": " << got[0];
      EXPECT_EQ(got[0].substr(at + 16), *c.expected) << c.name;
    } else {
      EXPECT_EQ(at, std::string::npos) << c.name << ": " << got[0];
    }
    const bool noticed = result.diagnostics.Summary().find(
                             "origen de horas sin autorización posible") != std::string::npos;
    EXPECT_EQ(noticed, c.noticed) << c.name << ": " << result.diagnostics.Summary();
  }
}

}  // namespace
}  // namespace tt::testing
