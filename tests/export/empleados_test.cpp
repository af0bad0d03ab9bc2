/*
 * Checks the step that turns the EMPLEADOS section into the PROFT table. Each record gives one
 * teacher whose abbreviation is the initials of its three name parts, with a running number added
 * when those initials are already taken, compared without regard to case. The tests also cover
 * trimmed values, the joined full name, the notices for short, nameless or repeated records, and
 * that the table is rebuilt whatever the document holds.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "exchange/table_layouts.h"
#include "export_step_env.h"
#include "support/case_name.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::XmlBuilder;

// Name parts in record order; they become the fourth, fifth and sixth datos.
struct Person {
  std::string first, second, third;
};

// Keys run from 1, and date and department are fixed, so only the names tell the rows apart.
XmlBuilder Staff(const std::vector<Person>& people) {
  XmlBuilder xml;
  xml.Section("EMPLEADOS");
  int key = 1;
  for (const Person& p : people) {
    xml.Values({std::to_string(key++), "01/09/2020", "Lengua", p.first, p.second, p.third});
  }
  return xml;
}

// expected is the ABREV column of PROFT in row order; name labels the instance.
struct AbbreviationCase {
  const char* name;
  std::vector<Person> people;
  std::vector<std::string> expected;
};

class TeacherAbbreviations : public ::testing::TestWithParam<AbbreviationCase> {};

// In the shared initials case, AGL is free for the first person but taken for the second, who gets
// AGL1, and the third gets AGL2.
TEST_P(TeacherAbbreviations, AreInitialsNumberedWhenTaken) {
  ExportStepEnv f;
  f.Run(ExportarEmpleados, Staff(GetParam().people));
  EXPECT_EQ(f.Column("PROFT", "ABREV"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeacherAbbreviations,
    ::testing::Values(
        AbbreviationCase{
            "shared initials",
            {{"Ana", "García", "López"}, {"Andrés", "Gil", "Lara"}, {"Antonio", "Gómez", "Luque"}},
            {"AGL", "AGL1", "AGL2"}},
        AbbreviationCase{"empty third part", {{"Ana", "García", ""}}, {"AG"}},
        AbbreviationCase{"lower case clashes with capitals",
                         {{"Ana", "García", "López"}, {"ana", "garcía", "lópez"}},
                         {"AGL", "agl1"}},
        AbbreviationCase{"accented capitals clash too",
                         {{"Ángel", "Ruiz", "Sanz"}, {"ángel", "ruiz", "sanz"}},
                         {"ÁRS", "árs1"}},
        // AG1 is taken by someone whose third part begins with 1: the second AG
        // goes on to AG2.
        AbbreviationCase{"numbered form already given",
                         {{"Ana", "Gil", "1"}, {"Ana", "Gil", ""}, {"Ana", "Gil", ""}},
                         {"AG1", "AG", "AG2"}},
        AbbreviationCase{"different initials keep their own numbers",
                         {{"Ana", "Gil", "Lara"},
                          {"Berta", "Cano", "Díaz"},
                          {"Ana", "Gil", "Lara"},
                          {"Berta", "Cano", "Díaz"}},
                         {"AGL", "BCD", "AGL1", "BCD1"}}),
    tt::testing::CaseName());

TEST(ExportarEmpleados, WritesOneRowPerPersonWithTrimmedValues) {
  ExportStepEnv f;
  XmlBuilder xml;
  xml.Section("EMPLEADOS")
      .Values({"  1001 ", " 01/09/2019 ", " Matemáticas ", " María José ", " Pérez ", " Ruiz "})
      .Values({"1002", "15/10/2021", "Inglés", "Ana", "", "López"})
      .Values({"1003", "01/09/2022", "Música", "Luis", "Sanz", "", "extra", "más"});
  f.Run(ExportarEmpleados, xml);
  // Each value is trimmed and the name parts are joined with one space each, so the blank second
  // part of 1002 leaves two spaces. Only the first letter of a part counts, so María José gives M.
  // Datos past the sixth are ignored, and DNI and EMAIL stay blank.
  EXPECT_EQ(
      f.Read("PROFT", {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS", "EMAIL"}),
      (std::vector<std::vector<std::string>>{
          {"MPR", "María José Pérez Ruiz", "Matemáticas", "", "1001", "01/09/2019", ""},
          {"AL", "Ana  López", "Inglés", "", "1002", "15/10/2021", ""},
          {"LS", "Luis Sanz", "Música", "", "1003", "01/09/2022", ""}}));
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"PROFT: 3 filas"});
}

TEST(ExportarEmpleados, ShortRecordsAndNamelessPeople) {
  ExportStepEnv f;
  XmlBuilder xml;
  xml.Section("EMPLEADOS")
      .Values({"1001"})                          // one dato: passed over
      .Values({"1002", "01/09/2020", "Lengua"})  // no name parts at all
      .Values({"1003", "01/09/2020", "Lengua", "", "", ""});
  f.Run(ExportarEmpleados, xml);
  // A blank abbreviation cannot name a teacher in a timetable: such people are
  // numbered, and noted.
  EXPECT_EQ(f.Read("PROFT", {"ABREV", "X_EMPLEADO"}),
            (std::vector<std::vector<std::string>>{{"1", "1002"}, {"2", "1003"}}));
  // The record position in the notice counts from 1, and the notices keep document order.
  EXPECT_EQ(f.Notices(),
            (std::vector<std::string>{"registros con menos de 2 datos: registro 1",
                                      "empleado sin nombre: 1002", "empleado sin nombre: 1003"}));
}

// One employee listed twice makes two teachers, and Séneca would get two
// timetables for the person: said with the abbreviations each got.
TEST(ExportarEmpleados, SaysWhenAnEmployeeIsListedTwice) {
  ExportStepEnv f;
  XmlBuilder xml;
  xml.Section("EMPLEADOS")
      .Values({"1001", "01/09/2020", "Lengua", "Ana", "Gil", "Lara"})
      .Values({"1002", "01/09/2020", "Lengua", "Luis", "Sanz", "Mora"})
      .Values({"1001", "01/09/2020", "Lengua", "Ana", "Gil", "Lara"})
      .Values({"", "01/09/2020", "Lengua", "Eva", "Sol", "Mar"})
      .Values({"", "01/09/2020", "Lengua", "Eva", "Sol", "Mar"});
  f.Run(ExportarEmpleados, xml);
  // Only 1001 is reported. The two records with a blank key are numbered ESM and ESM1 like any
  // other clash, but they raise no notice.
  EXPECT_EQ(f.Column("PROFT", "ABREV"),
            (std::vector<std::string>{"AGL", "LSM", "AGL1", "ESM", "ESM1"}));
  EXPECT_EQ(f.Notices(), (std::vector<std::string>{
                             "empleado repetido (X_EMPLEADO): Séneca recibirá dos horarios de la "
                             "misma persona y el que no tiene sesiones puede sustituir al otro: "
                             "1001: AGL y AGL1"}));
}

TEST(ExportarEmpleados, RebuildsTheTableEvenWithoutTheSection) {
  ExportStepEnv f;
  // A table left by an earlier run, holding one teacher, must come out empty when the document has
  // no EMPLEADOS section.
  f.WriteTable(layouts::Profesores(), {{{"ABREV", "OLD"}}});
  XmlBuilder xml;
  xml.Section("OTRA").Values({"1", "2"});
  f.Run(ExportarEmpleados, xml);
  EXPECT_TRUE(f.Column("PROFT", "ABREV").empty());
}

}  // namespace
}  // namespace tt
