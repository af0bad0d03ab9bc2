// SOLUC rows that the import cannot take: the run fails naming the table, the
// record and the field, and writes nothing. Blank days are lessons without a day.
#include <gtest/gtest.h>

#include "import_fixture.h"

namespace tt::testing {
namespace {

const std::vector<RawField> kTextDayFields = {
    {"PROF", 'C', 10},     {"DIA", 'C', 3},   {"HORA", 'C', 3},
    {"MARCO", 'C', 1},     {"ASIG", 'C', 10}, {"TAREA", 'C', 10},
    {"CODGRUPO", 'C', 10}, {"AULA", 'C', 10}, {"CCONCIERTO", 'C', 20}};

class SolucReadTest : public ImportTest {
 public:
  void SetUp() override {
    WriteSchool();
    WriteSeneca();
  }
  void PutSoluc(const std::vector<RawField>& fields,
                const std::vector<std::vector<std::string>>& rows) {
    temp.Write("KTEMP/SOLUC.DBF", ClassicDbf(0x03, fields, ClassicRecords(fields, rows)));
  }
};

TEST_F(SolucReadTest, BadRowsFailNamingRecordAndField) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> expected;  // parts of the error text
  };
  const Case cases[] = {
      {"día no numérico",
       {{"ANA", "1", "1", "0", "MAT"}, {"ANA", "X", "1", "0", "MAT"}},
       {"DIA", "Registro: 2", "Campo: DIA", "Valor: \"X\""}},
      {"día con decimales", {{"ANA", "1.5", "1", "0", "MAT"}}, {"Registro: 1", "Campo: DIA"}},
      {"hora vacía en actividad con día",
       {{"ANA", "0", "", "0", "MAT"}, {"ANA", "2", "", "0", "MAT"}},
       {"HORA", "Registro: 2", "Campo: HORA"}},
      {"hora no numérica", {{"ANA", "2", "1a", "0", "MAT"}}, {"Campo: HORA", "Valor: \"1a\""}},
  };
  for (const Case& c : cases) {
    SolucReadTest t;
    t.SetUp();
    t.PutSoluc(kTextDayFields, c.rows);
    RunResult result = t.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed) << c.name;
    for (const std::string& part : c.expected) {
      EXPECT_NE(result.error.find(part), std::string::npos) << c.name << ": " << result.error;
    }
    EXPECT_NE(result.error.find("SOLUC"), std::string::npos) << c.name;
    EXPECT_FALSE(fs::exists(t.OutputFile())) << c.name;
  }
}

TEST_F(SolucReadTest, MissingFieldFailsNamingIt) {
  std::vector<RawField> fields = kTextDayFields;
  fields.erase(fields.begin() + 5);  // TAREA
  PutSoluc(fields, {{"ANA", "1", "1", "0", "MAT"}});
  RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.error.find("Campo: TAREA"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(OutputFile()));
}

// CCONCIERTO is read only when the hour-origin catalogues are there.
TEST_F(SolucReadTest, OriginCodeIsNeededOnlyWithCatalogues) {
  std::vector<RawField> fields = kTextDayFields;
  fields.pop_back();
  PutSoluc(fields, {{"ANA", "1", "1", "0", "MAT", "", "ESO1A", "A1"}});
  RunCompleted();

  WriteCatalogues({{{"X_CATORIHOR", "3"}, {"C_ORIHOR", "01"}}}, {});
  RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.error.find("Campo: CCONCIERTO"), std::string::npos) << result.error;
}

// A blank day is no day: the row is left out, its blank HORA does not matter.
TEST_F(SolucReadTest, BlankDayIsALessonWithoutDay) {
  PutSoluc(kTextDayFields, {{"ANA", "", "", "0", "MAT"}, {"ANA", "  ", "x", "0", "#G"}});
  RunCompleted();
  EXPECT_TRUE(Activities("HORARIOS_REGULARES").empty());
  EXPECT_TRUE(Activities("HORARIOS_NO_REGULARES").empty());
  EXPECT_NE(last.diagnostics.Summary().find("sin día (DIA 0), no se incluyen (2)"),
            std::string::npos);
}

// Some writers fill a number they never set with NUL bytes: that day is blank.
TEST_F(SolucReadTest, DayOfNulBytesIsALessonWithoutDay) {
  std::vector<RawField> fields = kTextDayFields;
  fields[1] = {"DIA", 'N', 2};
  fields[2] = {"HORA", 'N', 2};
  const std::string nul(2, '\0');
  PutSoluc(fields, {{"ANA", nul, nul, "0", "MAT"}, {"ANA", "1", "1", "0", "MAT"}});
  RunCompleted();
  EXPECT_EQ(Activities("HORARIOS_REGULARES").size(), 1u);
  EXPECT_NE(last.diagnostics.Summary().find("sin día (DIA 0), no se incluyen (1)"),
            std::string::npos)
      << last.diagnostics.Summary();
}

}  // namespace
}  // namespace tt::testing
