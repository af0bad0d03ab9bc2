/*
 * Checks that ExportarAsignaciones turns each MATERIAS record into ASIGT rows. The record's
 * subject name picks a code from ASIGNOMT, and its offer key picks every GRUPOS row with that
 * CLAVECURSO; one row is written per group. WriteTables seeds both tables before f.Run executes
 * the step. Read, Column and Notices then show the rows written and the notices for records that
 * found no subject or no groups, or lacked a key or a name.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include "exchange/table_layouts.h"
#include "export_step_env.h"
#include "support/case_name.h"

namespace tt {
namespace {

using testing::Dato;
using testing::ExportStepEnv;
using testing::FieldValues;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;

struct Group {
  std::string abrev, nivel, curso, grupo, clave, clavecurso;
};

struct Named {
  std::string cod, nombre;
};

// MARCO is always written as "0"; only the other group columns vary between tests.
void WriteTables(ExportStepEnv& f, const std::vector<Named>& subjects,
                 const std::vector<Group>& groups) {
  std::vector<FieldValues> asignom;
  for (const Named& s : subjects) asignom.push_back({{"COD", s.cod}, {"NOMBRE", s.nombre}});
  f.WriteTable(layouts::AsigNom(), asignom);
  std::vector<FieldValues> grupos;
  for (const Group& g : groups) {
    grupos.push_back({{"ABREV", g.abrev},
                      {"NIVEL", g.nivel},
                      {"CURSO", g.curso},
                      {"GRUPO", g.grupo},
                      {"CLAVE", g.clave},
                      {"CLAVECURSO", g.clavecurso},
                      {"MARCO", "0"}});
  }
  f.WriteTable(layouts::Grupos(), grupos);
}

// A MATERIAS record in the usual order: offer, subject key, subject name.
std::vector<Dato> Subject(const std::string& offer, const std::string& key,
                          const std::string& name) {
  return {{"X_OFERTAMATRIG", offer}, {"X_MATERIAOMG", key}, {"D_MATERIAC", name}};
}

// Three groups share offer 1001 and are stored around ESO2A of offer 2002, so the expected order
// shows whether the rows follow the table.
const std::vector<Group> kGroups = {{"ESO1A", "ESO", "1", "A", "501", "1001"},
                                    {"ESO2A", "ESO", "2", "A", "601", "2002"},
                                    {"ESO1B", "ESO", "1", "B", "502", "1001"},
                                    {"ESO1C", "ESO", "1", "C", "503", "1001"}};

const std::vector<std::string> kAllFields = {
    "CASIG",      "CPROF",      "CGRUP",  "CAULA",    "TURNO",         "NIVEL",
    "CURSO",      "GRUPO",      "HORAS",  "SESIONES", "NCONEX",        "CLAVE",
    "CLAVECURSO", "CLAVEGRUPO", "CTAREA", "CORIGEN",  "X_NIVCONPAGLEG"};

TEST(ExportarAsignaciones, OneRowPerGroupOfTheOfferInStoredOrder) {
  ExportStepEnv f;
  WriteTables(f, {{"LCL", "Lengua Castellana y Literatura"}}, kGroups);
  XmlBuilder xml;
  // Blanks around the offer, the key and the name are trimmed before matching and storing.
  xml.Section("MATERIAS").Record(Subject(" 1001 ", " 7001 ", " Lengua Castellana y Literatura "));
  f.Run(ExportarAsignaciones, xml);
  // Every column is given in kAllFields order. The subject key goes to CLAVE, the offer to
  // CLAVECURSO and the group's own CLAVE to CLAVEGRUPO. HORAS 4, SESIONES "1111" and CTAREA "1"
  // are the same on each row of this record.
  auto row = [](const char* group, const char* letter, const char* clave_grupo) {
    return std::vector<std::string>{"LCL",  "",          group, "",     "", "ESO",
                                    "1",    letter,      "4",   "1111", "", "7001",
                                    "1001", clave_grupo, "1",   "",     ""};
  };
  EXPECT_EQ(f.Read("ASIGT", kAllFields),
            (Rows{row("ESO1A", "A", "501"), row("ESO1B", "B", "502"), row("ESO1C", "C", "503")}));
  Table asigt = f.tables().Open("ASIGT");
  asigt.First();
  // HORAS reads back as the number 4, not only as text.
  EXPECT_DOUBLE_EQ(asigt.AsFloat("HORAS"), 4.0);
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"ASIGT: 3 filas"});
  EXPECT_TRUE(f.Notices().empty());
}

struct NameCase {
  const char* name;
  std::string nombre;   // in ASIGNOMT
  std::string subject;  // in the document
  bool matches;
};

class AssignmentSubjectNames : public ::testing::TestWithParam<NameCase> {};

// Names compare after upper-casing plain a to z only, with inner blanks kept and at most 80
// characters on each side. A miss writes no row and notes the document's name.
TEST_P(AssignmentSubjectNames, MatchWithPlainLettersUpperCased) {
  ExportStepEnv f;
  WriteTables(f, {{"COD", GetParam().nombre}}, kGroups);
  XmlBuilder xml;
  xml.Section("MATERIAS").Record(Subject("2002", "7001", GetParam().subject));
  f.Run(ExportarAsignaciones, xml);
  EXPECT_EQ(f.Column("ASIGT", "CASIG"),
            GetParam().matches ? std::vector<std::string>{"COD"} : std::vector<std::string>{});
  if (!GetParam().matches) {
    EXPECT_EQ(f.Notices(),
              std::vector<std::string>{"materia no encontrada en ASIGNOMT: " + GetParam().subject});
  }
}

// 90 characters in ASIGNOMT; the document's name shares only its first 80, upper-cased, so this
// case matches.
const std::string k90 = std::string(80, 'x') + "0123456789";

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentSubjectNames,
    ::testing::Values(
        NameCase{"letter case of a to z", "Lengua Castellana", "LENGUA CASTELLANA", true},
        NameCase{"accented letters keep their case", "Matemáticas", "MATEMÁTICAS", false},
        NameCase{"same accented letters", "MATEMÁTICAS", "matemÁticas", true},
        NameCase{"inner blanks count", "Lengua Castellana", "LENGUA  CASTELLANA", false},
        NameCase{"only 80 characters compare", k90, std::string(80, 'X') + "other", true},
        NameCase{"a different name", "Música", "Dibujo", false}),
    tt::testing::CaseName());

// Of these, only "Música" and "música" match the document's name; the expected code shows that the
// first stored match wins.
TEST(ExportarAsignaciones, TheFirstRowWithTheNameGivesTheCode) {
  ExportStepEnv f;
  WriteTables(f, {{"MUS", "Música"}, {"MUS1", "MÚSICA"}, {"MUS2", "MUSICA"}, {"MUS3", "música"}},
              kGroups);
  XmlBuilder xml;
  xml.Section("MATERIAS").Record(Subject("2002", "7001", "Música"));
  f.Run(ExportarAsignaciones, xml);
  EXPECT_EQ(f.Column("ASIGT", "CASIG"), std::vector<std::string>{"MUS"});
}

// Field names are matched by prefix, so record 3's longer names and record 2's swapped order still
// give the same row.
TEST(ExportarAsignaciones, KeyAndNameMayStandInEitherOrder) {
  ExportStepEnv f;
  WriteTables(f, {{"LCL", "Lengua"}}, kGroups);
  XmlBuilder xml;
  xml.Section("MATERIAS")
      .Record(Subject("2002", "7001", "Lengua"))
      .Record({{"X_OFERTAMATRIG", "2002"}, {"D_MATERIAC", "Lengua"}, {"X_MATERIAOMG", "7001"}})
      // Names are prefix tests: longer names still count.
      .Record(
          {{"X_OFERTAMATRIG", "2002"}, {"D_MATERIAC_LARGO", "Lengua"}, {"X_MATERIAOMG_2", "7001"}});
  f.Run(ExportarAsignaciones, xml);
  const std::vector<std::string> row = {"LCL", "ESO2A", "7001", "2002", "601"};
  EXPECT_EQ(f.Read("ASIGT", {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO", "CLAVEGRUPO"}),
            (Rows{row, row, row}));
}

// Offer keys compare as whole strings: "0123" does not find CLAVECURSO "123", and a key longer
// than any stored one finds nothing. Each miss is noted with its offer and name.
TEST(ExportarAsignaciones, OfferKeysMatchExactly) {
  ExportStepEnv f;
  WriteTables(f, {{"LCL", "Lengua"}},
              {{"G1", "ESO", "1", "A", "1", "123"}, {"G2", "ESO", "1", "B", "2", "1234567890"}});
  XmlBuilder xml;
  xml.Section("MATERIAS")
      .Record(Subject("0123", "7001", "Lengua"))         // not 123
      .Record(Subject("12345678901", "7002", "Lengua"))  // longer than the stored keys
      .Record(Subject("123", "7003", "Lengua"));
  f.Run(ExportarAsignaciones, xml);
  EXPECT_EQ(f.Read("ASIGT", {"CGRUP", "CLAVE"}), (Rows{{"G1", "7003"}}));
  EXPECT_EQ(f.Notices(),
            (std::vector<std::string>{"oferta sin grupos: oferta 0123: Lengua",
                                      "oferta sin grupos: oferta 12345678901: Lengua"}));
}

// Records 2 and 3 lack a name or a key, so they are noted; record 1, with only its offer, draws no
// notice from this step.
TEST(ExportarAsignaciones, IncompleteRecordsYieldNothing) {
  ExportStepEnv f;
  WriteTables(f, {{"LCL", "Lengua"}, {"VAC", ""}}, kGroups);
  XmlBuilder xml;
  xml.Section("MATERIAS")
      .Record({{"X_OFERTAMATRIG", "2002"}})
      .Record({{"X_OFERTAMATRIG", "2002"}, {"X_MATERIAOMG", "7001"}})
      .Record({{"X_OFERTAMATRIG", "2002"}, {"D_MATERIAC", "Lengua"}});
  f.Run(ExportarAsignaciones, xml);
  EXPECT_TRUE(f.Column("ASIGT", "CASIG").empty());
  // The subjects step has already noted the record with a single dato.
  EXPECT_EQ(f.Notices(), (std::vector<std::string>{"materia sin clave o sin nombre: registro 2",
                                                   "materia sin clave o sin nombre: registro 3"}));
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"ASIGT: 0 filas"});
}

}  // namespace
}  // namespace tt
