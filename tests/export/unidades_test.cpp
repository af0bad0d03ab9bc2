/*
 * Tests the ExportarUnidades step, which turns the UNIDADES records of a Séneca document into
 * GRUPOST rows, naming each group from its course's level, the first digit of its course and a
 * letter. The parameterised suite runs each LetterCase twice. The first run checks the ABREV
 * column the step writes. The second checks that PlanGroupAbbreviations, given the same CURSOST
 * table and course keys, predicts for each course row exactly the names the step later writes. The
 * remaining tests cover the copied course data and notices, letters past Z, running out of
 * letters, and a missing course table.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/table_layouts.h"
#include "export/group_abbreviations.h"
#include "export_step_env.h"
#include "support/case_name.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::FieldValues;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;

// One course row as text. ESTUD reaches the group's DESCRIP column, as
// WritesTheCourseDataOfEachGroup shows.
struct Course {
  std::string clave, nivel, curso, estud;
};

// Rows are written in the given order, and that order matters: when two rows share a key the first
// one wins, and GroupCourseRow answers with a row index.
void WriteCourses(ExportStepEnv& f, const std::vector<Course>& courses) {
  std::vector<FieldValues> rows;
  for (const Course& c : courses) {
    rows.push_back(
        {{"CLAVE", c.clave}, {"NIVEL", c.nivel}, {"CURSO", c.curso}, {"ESTUD", c.estud}});
  }
  f.WriteTable(layouts::Cursos(), rows);
}

// Units in order, each given by its course key; unit keys are U1, U2 ...
XmlBuilder Units(const std::vector<std::string>& course_keys) {
  XmlBuilder xml;
  xml.Section("UNIDADES");
  int n = 1;
  for (const std::string& course : course_keys) {
    // The third dato is the course key the step looks up in CURSOST. The name dato is the same for
    // every unit because no case checks it.
    xml.Values({"U" + std::to_string(n++), "nombre", course});
  }
  return xml;
}

// name becomes the test's name through CaseName. expected is the ABREV column in unit order.
struct LetterCase {
  const char* name;
  std::vector<Course> courses;
  std::vector<std::string> units;  // course keys
  std::vector<std::string> expected;
};

class GroupAbbreviations : public ::testing::TestWithParam<LetterCase> {};

// In the first case, three units of C1 (ESO, course 1) take ESO1A, ESO1B and ESO1C, and C2 (ESO,
// course 2) starts its own sequence at ESO2A.
TEST_P(GroupAbbreviations, FollowLevelCourseAndLetter) {
  ExportStepEnv f;
  WriteCourses(f, GetParam().courses);
  f.Run(ExportarUnidades, Units(GetParam().units));
  EXPECT_EQ(f.Column("GRUPOST", "ABREV"), GetParam().expected);
}

// The course dialog shows, per course, the names the step then writes.
TEST_P(GroupAbbreviations, TheCourseDialogsPlanIsWhatTheStepWrites) {
  ExportStepEnv f;
  WriteCourses(f, GetParam().courses);
  ExportContext& ctx = f.Context(Units(GetParam().units));
  std::vector<std::vector<std::string>> planned;
  {
    Table cursos = f.tables().Open("CURSOST");
    // The plan holds one list of Windows-1252 names per course row. They are turned into UTF-8 so
    // they can be compared with what Read returns.
    for (const auto& names : PlanGroupAbbreviations(cursos, GroupCourseKeys(ctx.seneca))) {
      std::vector<std::string>& course = planned.emplace_back();
      for (const std::string& name : names) course.push_back(Cp1252ToUtf8(name));
    }
    cursos.Close();
  }
  ExportarUnidades(ctx);
  // There is one slot per course row, matched by row index to the plan. A group whose key matches
  // no row is dropped, so in the unknown-courses case only ESO1A lands in slot 0.
  std::vector<std::vector<std::string>> written(GetParam().courses.size());
  Table cursos = f.tables().Open("CURSOST");
  for (const auto& group : f.Read("GRUPOST", {"ABREV", "CLAVECURSO"})) {
    // Read gives UTF-8, so the key goes back to Windows-1252 before it is looked up in the table.
    if (auto row = GroupCourseRow(cursos, Utf8ToCp1252(group[1])))
      written[*row].push_back(group[0]);
  }
  EXPECT_EQ(planned, written);
}

// Examples from the cases below. Course "10" uses only its digit 1, so C10 continues C1's sequence
// and takes ESO1B. Levels "eso" and "ESO" share one sequence but each keeps its own spelling:
// eso1A, ESO1B, eso1C. CFGMX with course 123 gives CFGMX1A. Keys X and "" match no course and draw
// bare letters A, B, C from one sequence of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupAbbreviations,
    ::testing::Values(LetterCase{"letters per level and course",
                                 {{"C1", "ESO", "1", ""}, {"C2", "ESO", "2", ""}},
                                 {"C1", "C1", "C1", "C2"},
                                 {"ESO1A", "ESO1B", "ESO1C", "ESO2A"}},
                      LetterCase{"same level and number share a sequence",
                                 {{"C1", "ESO", "1", ""}, {"C2", "ESO", "1", ""}},
                                 {"C1", "C1", "C2", "C1"},
                                 {"ESO1A", "ESO1B", "ESO1C", "ESO1D"}},
                      LetterCase{"only the first digit of the course counts",
                                 {{"C1", "ESO", "1", ""}, {"C10", "ESO", "10", ""}},
                                 {"C1", "C10"},
                                 {"ESO1A", "ESO1B"}},
                      LetterCase{"lower case level clashes with capitals",
                                 {{"C1", "eso", "1", ""}, {"C2", "ESO", "1", ""}},
                                 {"C1", "C2", "C1"},
                                 {"eso1A", "ESO1B", "eso1C"}},
                      LetterCase{"five characters of the level",
                                 {{"C1", "BACHI", "2", ""}, {"C2", "CFGMX", "123", ""}},
                                 {"C1", "C2"},
                                 {"BACHI2A", "CFGMX1A"}},
                      LetterCase{"unknown courses are lettered alone",
                                 {{"C1", "ESO", "1", ""}},
                                 {"X", "C1", "X", ""},
                                 {"A", "ESO1A", "B", "C"}},
                      LetterCase{"the first course row with the key wins",
                                 {{"C1", "ESO", "1", ""}, {"C1", "BACH", "2", ""}},
                                 {"C1"},
                                 {"ESO1A"}},
                      LetterCase{"course keys compare exactly",
                                 {{"C1", "ESO", "1", ""}},
                                 {"c1", "C1 x"},
                                 {"A", "B"}}),
    tt::testing::CaseName());

// Datos are trimmed, so " 1001 " finds course 1001, and an extra fourth dato is ignored. Record
// 503 has one dato and is skipped with a notice. Groups 504 and 505 have no known course: they get
// NIVEL "NIV", an empty CURSO and bare letters. 505's 11-digit key is written as 10 digits, while
// the notice keeps it whole. The progress line counts only the 4 rows written.
TEST(ExportarUnidades, WritesTheCourseDataOfEachGroup) {
  ExportStepEnv f;
  WriteCourses(f, {{"1001", "ESO", "1", "Educación Secundaria Obligatoria"}});
  XmlBuilder xml;
  xml.Section("UNIDADES")
      .Values({" 501 ", "1º ESO A", " 1001 "})
      .Values({"502", "1º ESO B", "1001", "más"})
      .Values({"503"})               // one dato: no row
      .Values({"504", "sin curso"})  // no course key: a group of an unknown course
      .Values({"505", "otro", "99999999999"});
  f.Run(ExportarUnidades, xml);
  EXPECT_EQ(
      f.Read("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO",
                         "DESCRIP", "MARCO"}),
      (Rows{{"ESO1A", "", "ESO", "1", "A", "501", "1001", "Educación Secundaria Obligatoria", "0"},
            {"ESO1B", "", "ESO", "1", "B", "502", "1001", "Educación Secundaria Obligatoria", "0"},
            {"A", "", "NIV", "", "A", "504", "", "", "0"},
            {"B", "", "NIV", "", "B", "505", "9999999999", "", "0"}}));
  EXPECT_EQ(f.Notices(), (std::vector<std::string>{
                             "registros con menos de 2 datos: registro 3",
                             "grupo de un curso desconocido: unidad 504, curso ",
                             "grupo de un curso desconocido: unidad 505, curso 99999999999"}));
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"GRUPOST: 4 filas"});
}

TEST(ExportarUnidades, AfterZTheCharacterCodesGoOnPastTheSmallLetters) {
  ExportStepEnv f;
  WriteCourses(f, {{"C1", "ESO", "1", ""}});
  f.Run(ExportarUnidades, Units(std::vector<std::string>(34, "C1")));
  std::vector<std::string> abbreviations = f.Column("GRUPOST", "ABREV");
  ASSERT_EQ(abbreviations.size(), 34u);
  EXPECT_EQ(abbreviations[0], "ESO1A");
  EXPECT_EQ(abbreviations[25], "ESO1Z");
  EXPECT_EQ(std::vector<std::string>(abbreviations.begin() + 26, abbreviations.end()),
            (std::vector<std::string>{"ESO1[", "ESO1\\", "ESO1]", "ESO1^", "ESO1_", "ESO1`",
                                      "ESO1{", "ESO1|"}));
  EXPECT_EQ(f.Column("GRUPOST", "GRUPO")[26], "[");
}

// 200 groups of one course use up the letters. The RunError names the prefix ESO1, and its context
// points at a UNIDADES record past 100.
TEST(ExportarUnidades, RunningOutOfLettersEndsTheRunWithAMessage) {
  ExportStepEnv f;
  WriteCourses(f, {{"C1", "ESO", "1", ""}});
  try {
    f.Run(ExportarUnidades, Units(std::vector<std::string>(200, "C1")));
    FAIL() << "expected an error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "No quedan letras para más grupos de ESO1");
    EXPECT_EQ(e.context().section, "UNIDADES");
    EXPECT_GT(e.context().record, 100);
  }
}

// No WriteCourses call is made, so CURSOST does not exist.
TEST(ExportarUnidades, AMissingCourseTableIsAnError) {
  ExportStepEnv f;
  EXPECT_THROW(f.Run(ExportarUnidades, Units({"C1"})), RunError);
}

}  // namespace
}  // namespace tt
