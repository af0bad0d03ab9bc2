/*
 * Checks ExportarMaterias, which reads the MATERIAS section and writes ASIGNOMT, one row per
 * distinct subject name, and ASIGNOMT2, one row per name and offer. Each subject gets a short and
 * a long code, taken from the SENEMATERIAS catalogue when it lists the name and made from the name
 * otherwise; a short code already given is numbered. SubjectLists keeps the codes given during the
 * run, and every test starts with the four-entry catalogue written in SetUp.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "exchange/error.h"
#include "export_step_env.h"

namespace tt::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// One MATERIAS record: offer key, subject name and subject key.
struct Materia {
  std::string oferta;
  std::string nombre;
  std::string materia;
};

// The section as Séneca usually writes it: offer, subject key, subject name.
XmlBuilder Materias(const std::vector<Materia>& materias) {
  XmlBuilder xml;
  xml.Section("MATERIAS");
  for (const Materia& m : materias) {
    xml.Record(
        {{"X_OFERTAMATRIG", m.oferta}, {"X_MATERIAOMG", m.materia}, {"D_MATERIAC", m.nombre}});
  }
  return xml;
}

class ExportarMateriasTest : public ::testing::Test {
 protected:
  // Four catalogue cases: both codes set, a blank COD, a COD over ten characters with no long
  // code, and a COD "LCL" that a name also yields.
  void SetUp() override {
    env.WriteCatalogue({{"Física y Química", "FQ", "FisQuim"},
                        {"Música", "", "MUSICA"},
                        {"Ciencias de la Naturaleza", "CIENCIASNATURALES", ""},
                        {"Dibujo", "LCL", "DIB"}});
  }
  // Each run builds a fresh context over xml; lists belongs to the fixture, so it can still be
  // read after a run throws.
  void Run(const XmlBuilder& xml) { ExportarMaterias(env.Context(xml), lists); }
  Rows Asignomt() {
    return env.Read("ASIGNOMT", {"COD", "CODLARGO", "NOMBRE", "CODTAREA", "ESTAREA"});
  }
  Rows Asignomt2() {
    return env.Read("ASIGNOMT2",
                    {"COD", "CODLARGO", "NOMBRE", "MATERIA", "OFERTAMATRI", "ESTAREA"});
  }

  ExportStepEnv env;
  SubjectLists lists;
};

TEST_F(ExportarMateriasTest, CodesMadeFromTheNames) {
  struct Case {
    const char* nombre;
    const char* cod;
    const char* codlargo;
  };
  const std::vector<Case> cases = {
      {"Lengua Castellana y Literatura", "LCL", "Lengua Cas"},
      {"Lengua Catalana", "LC", "Lengua Cat"},
      {"Matemáticas", "Matemá", "Matemá"},
      {"Educación física", "Ef", "Educación"},
      {"2º Idioma Extranjero", "2IE", "2º Idioma"},
      {"Ética", "Ética", "Ética"},
      {"TECNOLOGÍA INDUSTRIAL II", "TECNOLOGAI", "TECNOLOGAI"},
      {"TECNOLOGÍA INDUSTRIAL I", "TECNOLOGA1", "TECNOLOGAI"},
  };
  std::vector<Materia> materias;
  Rows expected, expected2;
  // Keys run 500 to 507 in offer 31; ASIGNOMT leaves CODTAREA empty and both tables set ESTAREA to
  // F.
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string key = std::to_string(500 + i);
    materias.push_back({"31", cases[i].nombre, key});
    expected.push_back({cases[i].cod, cases[i].codlargo, cases[i].nombre, "", "F"});
    expected2.push_back({cases[i].cod, cases[i].codlargo, cases[i].nombre, key, "31", "F"});
  }
  Run(Materias(materias));
  EXPECT_EQ(Asignomt(), expected);
  EXPECT_EQ(Asignomt2(), expected2);
  // Progress names each table with its row count, ASIGNOMT first.
  EXPECT_EQ(env.person.progress,
            (std::vector<std::string>{"ASIGNOMT: 8 filas", "ASIGNOMT2: 8 filas"}));
  EXPECT_TRUE(env.Notices().empty());
}

TEST_F(ExportarMateriasTest, TwelveEqualCodesAreNumbered) {
  std::vector<Materia> materias = {{"31", "ABCDEFGHIJ", "1"}};
  // Eleven names that cut to the same ten characters follow the first: 1 to 9 replace the last
  // character, then 10 and 11 replace the last two, so each code stays ten long.
  for (char c = 'a'; c <= 'k'; ++c)
    materias.push_back({"31", std::string("ABCDEFGHIJ ") + c, std::string(1, c)});
  Run(Materias(materias));
  std::vector<std::string> codes;
  for (const auto& row : Asignomt()) codes.push_back(row[0]);
  EXPECT_EQ(codes,
            (std::vector<std::string>{"ABCDEFGHIJ", "ABCDEFGHI1", "ABCDEFGHI2", "ABCDEFGHI3",
                                      "ABCDEFGHI4", "ABCDEFGHI5", "ABCDEFGHI6", "ABCDEFGHI7",
                                      "ABCDEFGHI8", "ABCDEFGHI9", "ABCDEFGH10", "ABCDEFGH11"}));
}

// A stem of nine characters has 110 codes (itself, 1 to 9, then eight characters
// and two digits); one subject more is an error, not an endless search.
TEST_F(ExportarMateriasTest, AStemWithoutFreeCodesIsAnError) {
  std::vector<Materia> materias;
  for (int i = 0; i < 111; ++i) {
    // Two letters per index: i = 27 gives "bb", and i = 110, the 111th name, gives "eg".
    const std::string suffix = {char('a' + i / 26), char('a' + i % 26)};
    materias.push_back({"31", "ABCDEFGHIJ " + suffix, std::to_string(i)});
  }
  try {
    Run(Materias(materias));
    FAIL() << "se esperaba un error";
  } catch (const RunError& e) {
    EXPECT_NE(e.FullText().find("No queda ningún código corto libre"), std::string::npos);
    EXPECT_NE(e.FullText().find("ABCDEFGHIJ eg"), std::string::npos);  // the 111th
  }
  // The failed step leaves its tables unwritten; the codes it gave stay in the lists.
  EXPECT_TRUE(Asignomt().empty());
  const std::set<std::string>& codes = lists.codigos;
  EXPECT_EQ(codes.size(), 110u);
}

TEST_F(ExportarMateriasTest, ASubjectInASecondOfferGetsOnlyAnOfferRow) {
  // The fourth record repeats the third (same name and offer) and the fifth repeats the first, so
  // neither adds a row; the third adds only an ASIGNOMT2 row for offer 32, after the offer-31
  // rows.
  Run(Materias({{"31", "Lengua Castellana y Literatura", "7"},
                {"31", "Matemáticas", "8"},
                {"32", "Lengua Castellana y Literatura", "7"},
                {"32", "Lengua Castellana y Literatura", "7"},
                {"31", "Lengua Castellana y Literatura", "7"}}));
  EXPECT_EQ(Asignomt(), (Rows{{"LCL", "Lengua Cas", "Lengua Castellana y Literatura", "", "F"},
                              {"Matemá", "Matemá", "Matemáticas", "", "F"}}));
  EXPECT_EQ(Asignomt2(),
            (Rows{{"LCL", "Lengua Cas", "Lengua Castellana y Literatura", "7", "31", "F"},
                  {"Matemá", "Matemá", "Matemáticas", "8", "31", "F"},
                  {"LCL", "Lengua Cas", "Lengua Castellana y Literatura", "7", "32", "F"}}));
  EXPECT_TRUE(env.Notices().empty());
}

TEST_F(ExportarMateriasTest, NamesDifferingInCaseAreDifferentSubjects) {
  // Names are compared with case, so the second is a new subject: its short code LC differs from
  // LCL while its long code repeats.
  Run(Materias({{"31", "Lengua Castellana y Literatura", "7"},
                {"32", "Lengua Castellana y literatura", "9"}}));
  EXPECT_EQ(Asignomt(), (Rows{{"LCL", "Lengua Cas", "Lengua Castellana y Literatura", "", "F"},
                              {"LC", "Lengua Cas", "Lengua Castellana y literatura", "", "F"}}));
}

TEST_F(ExportarMateriasTest, CatalogueCodesFollowTheSameRules) {
  // Dibujo comes after Lengua Castellana y Literatura, which already took LCL, so Dibujo's
  // catalogue COD is the one numbered.
  Run(Materias({{"31", "Física y Química", "1"},
                {"31", "Música", "2"},
                {"31", "Ciencias de la Naturaleza", "3"},
                {"31", "Lengua Castellana y Literatura", "4"},
                {"31", "Dibujo", "5"}}));
  EXPECT_EQ(Asignomt(), (Rows{{"FQ", "FisQuim", "Física y Química", "", "F"},
                              // a blank COD: the code comes from the name, CODLARGO stays
                              {"Música", "MUSICA", "Música", "", "F"},
                              // a long COD is cut and is also the long code
                              {"CIENCIASNA", "CIENCIASNA", "Ciencias de la Naturaleza", "", "F"},
                              {"LCL", "Lengua Cas", "Lengua Castellana y Literatura", "", "F"},
                              // a catalogue code already given is numbered
                              {"LC1", "DIB", "Dibujo", "", "F"}}));
}

// Long code and name are joined without a separator in the lists, so "AbA" + "Xy"
// spells what "Ab" + "AXy" spells: the later subject is still new, not dropped.
TEST_F(ExportarMateriasTest, ASubjectThatOnlySeemsRegisteredIsKept) {
  // The catalogue is written again with two entries whose long code and name both spell "AbAXy";
  // "AXY" differs from "AXy" in case and so takes its codes from its name.
  env.WriteCatalogue({{"Xy", "", "AbA"}, {"AXy", "", "Ab"}});
  Run(Materias({{"31", "Ab", "1"}, {"31", "Xy", "2"}, {"31", "AXY", "3"}, {"31", "AXy", "4"}}));
  EXPECT_EQ(
      env.Read("ASIGNOMT", {"COD", "CODLARGO", "NOMBRE"}),
      (Rows{{"Ab", "Ab", "Ab"}, {"Xy", "AbA", "Xy"}, {"AXY", "AXY", "AXY"}, {"AX", "Ab", "AXy"}}));
  EXPECT_EQ(env.Read("ASIGNOMT2", {"COD", "MATERIA"}),
            (Rows{{"Ab", "1"}, {"Xy", "2"}, {"AXY", "3"}, {"AX", "4"}}));
}

TEST_F(ExportarMateriasTest, KeyAndNameInEitherOrder) {
  XmlBuilder xml;
  xml.Section("MATERIAS")
      .Record({{"X_OFERTAMATRIG", "31"}, {"D_MATERIAC", "Latín"}, {"X_MATERIAOMG", "11"}})
      .Record({{"X_OFERTAMATRIG", "31"}, {"X_MATERIAOMG", "12"}, {"D_MATERIAC", "Griego"}})
      .Record({{"X_OFERTAMATRIG", "31"}, {"D_MATERIAC_LARGO", "Ruso"}, {"X_MATERIAOMGX", "13"}});
  Run(xml);
  EXPECT_EQ(env.Read("ASIGNOMT2", {"NOMBRE", "MATERIA"}),
            (Rows{{"Latín", "11"}, {"Griego", "12"}, {"Ruso", "13"}}));
}

TEST_F(ExportarMateriasTest, RecordsWithoutANameArePassedOverAndNoted) {
  XmlBuilder xml;
  xml.Section("MATERIAS")
      .Record({{"X_OFERTAMATRIG", "31"}})
      .Record({{"X_OFERTAMATRIG", "31"}, {"X_MATERIAOMG", "12"}})
      .Record({{"X_OFERTAMATRIG", "31"}, {"X_MATERIAOMG", "13"}, {"D_MATERIAC", "   "}})
      .Record({{"X_OFERTAMATRIG", "31"}, {"X_MATERIAOMG", "14"}, {"D_MATERIAC", "Latín"}});
  Run(xml);
  EXPECT_EQ(env.Read("ASIGNOMT", {"NOMBRE"}), (Rows{{"Latín"}}));
  // Records are numbered from 1 in section order; a record holding only the offer is noted as
  // short, and one whose name is missing or blank is noted as nameless, and the run goes on.
  EXPECT_EQ(env.Notices(), (std::vector<std::string>{"registros con menos de 2 datos: registro 1",
                                                     "materias sin nombre: registro 2",
                                                     "materias sin nombre: registro 3"}));
}

TEST_F(ExportarMateriasTest, AMissingCatalogueIsAnErrorNamingIt) {
  // The catalogue path points into a folder that does not exist; the error must name both the file
  // and that folder.
  env.senematerias = env.folder() / "no-esta" / "SENEMATERIAS.DBF";
  try {
    Run(Materias({{"31", "Latín", "1"}}));
    FAIL() << "se esperaba un error";
  } catch (const RunError& e) {
    EXPECT_NE(e.FullText().find("SENEMATERIAS"), std::string::npos);
    EXPECT_NE(e.FullText().find("no-esta"), std::string::npos);
  }
}

}  // namespace
}  // namespace tt::testing
