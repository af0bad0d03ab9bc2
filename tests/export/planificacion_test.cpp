/*
 * Tests the step that merges a planning document into ASIGT and PROFT. The Planning fixture writes
 * teacher, subject, group and free-assignment tables and saves the ASIGT rows from before the run.
 * Plan turns Teacher and Asg values into the document. Tests compare the 17 ASIGT fields, PROFT
 * e-mails and notices. A free row matching subject and unit is filled in place and other
 * assignments are appended. Unknown teachers or units are noted. Bad numbers raise a RunError
 * naming the file, section, record and field.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "exchange/error.h"
#include "exchange/table_layouts.h"
#include "export_step_env.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;
using Row = std::vector<std::string>;

// Column order of the read-back rows. Tests index into it: 1 is CPROF, 8 HORAS, 9 SESIONES, 11
// CLAVE, 13 CLAVEGRUPO, 16 X_NIVCONPAGLEG.
const std::vector<std::string> kAsigFields = {
    "CASIG",      "CPROF",      "CGRUP",  "CAULA",    "TURNO",         "NIVEL",
    "CURSO",      "GRUPO",      "HORAS",  "SESIONES", "NCONEX",        "CLAVE",
    "CLAVECURSO", "CLAVEGRUPO", "CTAREA", "CORIGEN",  "X_NIVCONPAGLEG"};

// One assignment of the planning document, by meaning.
struct Asg {
  // With these defaults an assignment has no level, pattern "2" (load 2), origin "O" and activity
  // "1".
  std::string materia, oferta, unidad, nivel = "", sesiones = "2", origen = "O", actividad = "1";
};

struct Teacher {
  std::string seq;
  std::vector<std::string> datos;  // position 0 the key, 3 the e-mail
  std::vector<Asg> assignments;
};

// Each teacher is a section named by seq, with datos D0, D1 and so on. Each assignment is a
// 13-value record: materia at position 1, oferta 2, unidad 4, nivel 5, sesiones 7, origen 10,
// actividad 12. The error contexts "dato 7" and "dato 5" count positions from zero.
XmlBuilder Plan(const std::vector<Teacher>& teachers) {
  XmlBuilder xml;
  for (const Teacher& t : teachers) {
    xml.Section(t.seq);
    for (size_t i = 0; i < t.datos.size(); ++i)
      xml.SectionDato("D" + std::to_string(i), t.datos[i]);
    for (const Asg& a : t.assignments) {
      xml.Values({"id", a.materia, a.oferta, "", a.unidad, a.nivel, "", a.sesiones, "", "",
                  a.origen, "", a.actividad});
    }
  }
  return xml;
}

// Key E1 matches ANA in PROFT, and position 3 holds the e-mail the step writes there.
Teacher Ana(const std::vector<Asg>& assignments) {
  return {"PROFESOR_1", {"E1", "Ana", "x", "ana@centro.es"}, assignments};
}

// The tables of the earlier steps: two teachers (and one without abbreviation),
// two subjects of offer O1 and one with a 12-character key, two "#"-less
// activities and the "#7" activity, three groups, and the rows of MAT for the
// two groups of O1 and of LARGA for U1, all still without teacher.
class Planning : public ::testing::Test {
 protected:
  // Tests that loop call SetUp again to rewrite every table before each case, since the step
  // changes them in place. LARGA's 12-character key is stored in its ASIGT row as the 10
  // characters M123456789.
  void SetUp() override {
    f.WriteTable(layouts::Profesores(),
                 {{{"ABREV", "ANA"}, {"X_EMPLEADO", "E1"}, {"EMAIL", "viejo@x"}},
                  {{"ABREV", "LUIS"}, {"X_EMPLEADO", "E2"}},
                  {{"ABREV", ""}, {"X_EMPLEADO", "E9"}}});
    f.WriteTable(layouts::AsigNom(), {{{"COD", "MAT"}},
                                      {{"COD", "LEN"}},
                                      {{"COD", "LARGA"}},
                                      {{"COD", "1"}},
                                      {{"COD", "GUARD"}},
                                      {{"COD", "#7"}, {"CODTAREA", "7"}}});
    f.WriteTable(layouts::AsigNom2(),
                 {{{"COD", "MAT"}, {"MATERIA", "M100"}, {"OFERTAMATRI", "O1"}},
                  {{"COD", "LEN"}, {"MATERIA", "M200"}, {"OFERTAMATRI", "O1"}},
                  {{"COD", "LARGA"}, {"MATERIA", "M12345678901"}, {"OFERTAMATRI", "O1"}}});
    f.WriteTable(layouts::Grupos(),
                 {Group("1ESOA", "1", "A", "U1", "O1"), Group("1ESOB", "1", "B", "U2", "O1"),
                  Group("2ESOA", "2", "A", "U3", "O2")});
    f.WriteTable(layouts::Asignaciones(), {FreeRow("MAT", "1ESOA", "A", "M100", "U1"),
                                           FreeRow("MAT", "1ESOB", "B", "M100", "U2"),
                                           FreeRow("LARGA", "1ESOA", "A", "M123456789", "U1")});
    before = Asig();
  }

  // CLAVE is the unit key looked up by the step and CLAVECURSO is the offer. A new row copies
  // TURNO, NIVEL, CURSO and GRUPO from here.
  static testing::FieldValues Group(const std::string& abrev, const std::string& curso,
                                    const std::string& grupo, const std::string& clave,
                                    const std::string& oferta) {
    return {{"ABREV", abrev}, {"TURNO", "M"},   {"NIVEL", "ESO"},       {"CURSO", curso},
            {"GRUPO", grupo}, {"CLAVE", clave}, {"CLAVECURSO", oferta}, {"DESCRIP", abrev}};
  }
  // A row with no CPROF, load 4 and pattern 1111, waiting for a teacher to claim it.
  static testing::FieldValues FreeRow(const std::string& casig, const std::string& cgrup,
                                      const std::string& grupo, const std::string& clave,
                                      const std::string& unidad) {
    return {{"CASIG", casig},     {"CGRUP", cgrup},       {"NIVEL", "ESO"},     {"CURSO", "1"},
            {"GRUPO", grupo},     {"HORAS", "4"},         {"SESIONES", "1111"}, {"CLAVE", clave},
            {"CLAVECURSO", "O1"}, {"CLAVEGRUPO", unidad}, {"CTAREA", "1"}};
  }

  Rows Asig() { return f.Read("ASIGT", kAsigFields); }
  void Run(const std::vector<Teacher>& teachers) {
    f.RunPlanning(ExportarPlanificacion, Plan(teachers));
  }

  ExportStepEnv f;
  Rows before;
};

TEST_F(Planning, AClaimedRowChangesOnlyTeacherLoadOriginActivityAndLevel) {
  // Pattern "221" gives load 2+2+1 = 5. The origin "  ORI " keeps its leading spaces but loses the
  // trailing one.
  Run({Ana({{"M100", "O1", "U2", "12", "221", "  ORI ", "1"}})});
  Rows expected = before;
  expected[1] = {"MAT", "ANA", "1ESOB", "",   "",   "ESO", "1",     "B", "5",
                 "221", "",    "M100",  "O1", "U2", "1",   "  ORI", "12"};
  EXPECT_EQ(Asig(), expected);
  EXPECT_EQ(f.Read("PROFT", {"ABREV", "EMAIL"}),
            (Rows{{"ANA", "ana@centro.es"}, {"LUIS", ""}, {"", ""}}));
  EXPECT_TRUE(f.Notices().empty());
}

TEST_F(Planning, WeeklyLoadFromTheSessionPattern) {
  struct Case {
    std::string pattern, horas, sesiones;
  };
  // Load is the digit sum with a floor of 1: "221" gives 5, "0" gives 1, and "9" gives 9. An empty
  // pattern is stored as "1".
  const Case cases[] = {{"221", "5", "221"}, {"", "1", "1"}, {"0", "1", "0"}, {"9", "9", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.pattern + "\"");
    SetUp();
    Run({Ana({{"M100", "O1", "U1", "", c.pattern}})});
    const Row row = Asig()[0];
    EXPECT_EQ(row[1], "ANA");
    EXPECT_EQ(row[8], c.horas);
    EXPECT_EQ(row[9], c.sesiones);
    EXPECT_EQ(row[16], "") << "an empty level leaves the field blank";
  }
}

TEST_F(Planning, EachFreeRowIsClaimedOnce) {
  // Two teachers on one subject and group: the first takes the row, the second
  // gets its own; the teacher without abbreviation leaves CPROF empty, but the
  // row is still taken.
  Run({{"PROFESOR_1", {"E9", "Sin abreviatura"}, {{"M100", "O1", "U1", "", "3"}}},
       {"PROFESOR_2", {"E1"}, {{"M100", "O1", "U1", "", "22"}}},
       {"PROFESOR_3", {"E2"}, {{"M100", "O1", "U1", "", "1"}}}});
  const Rows rows = Asig();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][1], "");
  EXPECT_EQ(rows[0][9], "3");
  EXPECT_EQ(rows[1], before[1]) << "another group's row stays free";
  const Row ana = {"MAT", "ANA", "1ESOA", "",   "M",  "ESO", "1", "A", "4",
                   "22",  "",    "M100",  "O1", "U1", "1",   "O", ""};
  EXPECT_EQ(rows[3], ana);
  Row luis = ana;
  luis[1] = "LUIS";
  luis[8] = "1";
  luis[9] = "1";
  EXPECT_EQ(rows[4], luis);
}

TEST_F(Planning, NewRowsTakeTheGroupFromGrupost) {
  // U3 is in GRUPOS and gives 2ESOA's fields. U9 is unknown, so its group fields stay blank and a
  // notice is raised. An empty unit leaves CLAVEGRUPO blank with no notice.
  Run({Ana({{"M200", "O1", "U3", "7"}, {"M200", "O1", "U9"}, {"M200", "O1", ""}})});
  const Rows rows = Asig();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3], (Row{"LEN", "ANA", "2ESOA", "", "M", "ESO", "2", "A", "2", "2", "", "M200",
                          "O1", "U3", "1", "O", "7"}));
  EXPECT_EQ(rows[4], (Row{"LEN", "ANA", "", "", "", "", "", "", "2", "2", "", "M200", "O1", "U9",
                          "1", "O", ""}));
  EXPECT_EQ(rows[5][13], "");
  EXPECT_EQ(f.Notices(), std::vector<std::string>{"unidad desconocida en Séneca: U9"});
}

TEST_F(Planning, ActivityAssignments) {
  // Subject X has no code, so the activity decides. "7" maps to the "#7" entry by CODTAREA, and
  // GUARD is used as its own code. Activity "1" and the unknown ZZZ are skipped, each with a
  // notice giving its record number.
  Run({Ana({{"X", "O1", "U1", "", "1", "O", "7"},
            {"X", "O2", "", "", "11", "O", "GUARD"},
            {"X", "O1", "U1", "", "1", "O", "1"},
            {"X", "O1", "U1", "", "1", "O", "ZZZ"}})});
  const Rows rows = Asig();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], (Row{"#7", "ANA", "", "", "", "", "", "", "1", "1", "", "#7", "O1", "U1", "#7",
                          "O", ""}));
  EXPECT_EQ(rows[4], (Row{"GUARD", "ANA", "", "", "", "", "", "", "2", "11", "", "GUARD", "O2", "",
                          "GUARD", "O", ""}));
  const std::string passed =
      "asignación pasada por alto: materia sin código y actividad "
      "desconocida o \"1\": PROFESOR_1 registro ";
  EXPECT_EQ(f.Notices(),
            (std::vector<std::string>{passed + "3: materia X, oferta O1, actividad 1",
                                      passed + "4: materia X, oferta O1, actividad ZZZ"}));
}

TEST_F(Planning, AnUnknownTeacherWritesNothing) {
  // The notice names the teacher as the planning document does, beside the key.
  for (const auto& [key, named] : {std::pair<std::string, std::string>{"E5", "E5 (Nadie)"},
                                   std::pair<std::string, std::string>{"", "sin clave (Nadie)"}}) {
    SCOPED_TRACE("\"" + key + "\"");
    SetUp();
    // SetUp does not clear notices, so they are reset here to keep one case's notice out of the
    // next.
    f.diagnostics = {};
    Run({{"PROFESOR_1", {key, "Nadie", "x", "nadie@x"}, {{"M100", "O1", "U1"}}}});
    EXPECT_EQ(Asig(), before);
    EXPECT_EQ(f.Read("PROFT", {"EMAIL"}), (Rows{{"viejo@x"}, {""}, {""}}));
    // An empty key is named "sin clave", and D1 appears in parentheses.
    EXPECT_EQ(f.Notices(), std::vector<std::string>{"profesor desconocido en Séneca: " + named});
  }
}

TEST_F(Planning, TheIthSectionTakesTheAssignmentsOfProfesorI) {
  // Section i supplies the teacher from its datos, but its records come from the section named
  // PROFESOR_i. Here LUIS from the second section claims the U2 row through PROFESOR_2.
  Run({{"PROFESOR_1", {"E1"}, {}},
       {"OTRO", {"E2"}, {{"M200", "O1", "U1"}}},      // its own records are not read
       {"PROFESOR_2", {}, {{"M100", "O1", "U2"}}}});  // no datos: no teacher of its own
  const Rows rows = Asig();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "LUIS");
  EXPECT_EQ(rows[0], before[0]);
}

TEST_F(Planning, ATeacherWithFewerThanFourDatosGetsAnEmptyEmail) {
  // The old e-mail is replaced with an empty one, not kept.
  Run({{"PROFESOR_1", {"E1", "Ana"}, {{"M100", "O1", "U1"}}}});
  EXPECT_EQ(f.Read("PROFT", {"EMAIL"})[0], Row{""});
  EXPECT_EQ(Asig()[0][1], "ANA");
}

TEST_F(Planning, AnEmptyDataBlockChangesNothing) {
  Run({});
  EXPECT_EQ(Asig(), before);
  EXPECT_EQ(f.Read("PROFT", {"EMAIL"})[0], Row{"viejo@x"});
}

TEST_F(Planning, KeysLongerThanTheRowKeepsGetANewRow) {
  // The stored key M123456789 does not equal the 12-character key, so the LARGA row stays free. A
  // new row is appended with the key cut to 10 characters.
  Run({Ana({{"M12345678901", "O1", "U1"}})});
  const Rows rows = Asig();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], before[2]);
  EXPECT_EQ(rows[3][0], "LARGA");
  EXPECT_EQ(rows[3][2], "1ESOA");
  EXPECT_EQ(rows[3][11], "M123456789");
}

TEST_F(Planning, BadNumbersEndTheStepNamingWhere) {
  struct Case {
    Asg assignment;
    std::string field, value;
  };
  // SESIONES is parsed without trimming, so "22 " fails. A level must be a whole number, so "1.5"
  // fails. Record 2 is named because the first assignment parses.
  const Case cases[] = {
      {{"M100", "O1", "U1", "", "2a1"}, "dato 7 (SESIONES)", "2a1"},
      {{"M100", "O1", "U1", "", "22 "}, "dato 7 (SESIONES)", "22 "},  // read untrimmed
      {{"M100", "O1", "U1", "1a"}, "dato 5 (X_NIVCONPAGLEG)", "1a"},
      {{"M200", "O1", "U1", "1.5"}, "dato 5 (X_NIVCONPAGLEG)", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetUp();
    try {
      Run({Ana({{"M100", "O1", "U2"}, c.assignment})});
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.context().file, "planificacion.xml");
      EXPECT_EQ(e.context().section, "PROFESOR_1");
      EXPECT_EQ(e.context().record, 2);
      EXPECT_EQ(e.context().field, c.field);
      EXPECT_EQ(e.context().value, c.value);
    }
  }
}

}  // namespace
}  // namespace tt
