/*
 * Checks that ExportarActividades appends one ASIGNOMT row per ACTIVIDADES record after the
 * subjects already there. It also checks that the step empties the SubjectLists it is given,
 * whether the section exists or not. Each test builds a fresh ExportStepEnv and seeds ASIGNOMT
 * through WriteSubjects. It then runs the step over an XmlBuilder document and reads the table
 * back in kFields order.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_step_env.h"

namespace tt::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
// Column order of every Read below; CODTAREA is expected to repeat COD on each activity row.
const std::vector<std::string> kFields = {"COD", "CODLARGO", "NOMBRE", "CODTAREA", "ESTAREA"};

// ASIGNOMT as the subjects step leaves it, with one subject.
void WriteSubjects(ExportStepEnv& env) {
  Table table = env.tables().Create(layouts::AsigNom());
  table.Append();
  table.SetText("COD", "GUA");
  table.SetText("CODLARGO", "Guardia");
  table.SetText("NOMBRE", "Guardia");
  // Stored false, this reads back as "F"; every row the step appends reads "T".
  table.SetBool("ESTAREA", false);
  table.Post();
  table.Close();
}

TEST(ExportarActividades, FlagNPutsAHashBeforeTheKey) {
  struct Case {
    const char* flag;
    const char* cod;
  };
  // Only "N", with blanks around it ignored, marks the key with "#"; lower-case "n", "S" and an
  // empty flag leave it bare.
  for (const Case& c :
       std::vector<Case>{{"N", "#17"}, {" N ", "#17"}, {"S", "17"}, {"n", "17"}, {"", "17"}}) {
    SCOPED_TRACE(std::string("flag [") + c.flag + "]");
    ExportStepEnv env;
    WriteSubjects(env);
    XmlBuilder xml;
    xml.Section("ACTIVIDADES").Values({c.flag, "17", "Tutoría"});
    SubjectLists lists;
    ExportarActividades(env.Context(xml), lists);
    EXPECT_EQ(env.Read("ASIGNOMT", kFields), (Rows{{"GUA", "Guardia", "Guardia", "", "F"},
                                                   {c.cod, "Tutoría", "Tutoría", c.cod, "T"}}));
  }
}

TEST(ExportarActividades, AppendsOneRowPerRecordBesideTheSubjects) {
  ExportStepEnv env;
  WriteSubjects(env);
  XmlBuilder xml;
  // Record 1 gets "#", which makes 11 characters, so it is cut to 10 and its uncut form is noted.
  // Record 2 has one dato, so it is skipped with a notice. The repeated record is appended twice.
  // Record 5 has no name, so both name columns are blank. CODLARGO keeps only the name's first
  // word.
  xml.Section("ACTIVIDADES")
      .Values({"N", "ABCDEFGHIJ", "Reducción por mayor de 55 años"})
      .Values({"S"})
      .Values({"S", "20", "Guardia"})
      .Values({"S", "20", "Guardia"})
      .Values({"S", "21"});
  SubjectLists lists;
  lists.codigos = {"GUA"};
  lists.nombres = {"GUARDIA"};
  ExportarActividades(env.Context(xml), lists);
  EXPECT_EQ(env.Read("ASIGNOMT", kFields),
            (Rows{{"GUA", "Guardia", "Guardia", "", "F"},
                  {"#ABCDEFGHI", "Reducción", "Reducción por mayor de 55 años", "#ABCDEFGHI", "T"},
                  {"20", "Guardia", "Guardia", "20", "T"},
                  {"20", "Guardia", "Guardia", "20", "T"},
                  {"21", "", "", "21", "T"}}));
  EXPECT_EQ(env.Notices(),
            (std::vector<std::string>{
                "claves de actividad recortadas a 10 caracteres: registro 1: #ABCDEFGHIJ",
                "registros con menos de 2 datos: registro 2"}));
  // The count covers the whole table: the seeded subject plus four appended rows gives 5.
  EXPECT_EQ(env.person.progress, std::vector<std::string>{"ASIGNOMT: 5 filas"});
  EXPECT_TRUE(lists.codigos.empty());
  EXPECT_TRUE(lists.nombres.empty());
}

TEST(ExportarActividades, AMissingSectionAppendsNothingAndStillEndsTheLists) {
  ExportStepEnv env;
  WriteSubjects(env);
  SubjectLists lists;
  lists.codigos_largos = {"Guardia"};
  lists.codigo_nombre = {"GuardiaGuardia"};
  XmlBuilder xml;
  xml.Section("MATERIAS");
  ExportarActividades(env.Context(xml), lists);
  EXPECT_EQ(env.Read("ASIGNOMT", {"COD"}), (Rows{{"GUA"}}));
  EXPECT_TRUE(lists.codigos_largos.empty());
  EXPECT_TRUE(lists.codigo_nombre.empty());
}

}  // namespace
}  // namespace tt::testing
