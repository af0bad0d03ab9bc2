// A small school for import tests: the working tables an export leaves, a SOLUC,
// a Séneca document, and readers for the output document.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "exchange/document.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "import/import_run.h"
#include "support/classic_dbf.h"
#include "support/scripted_person.h"
#include "support/table_text.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt::testing {

namespace fs = std::filesystem;

// Field name and value (Windows-1252) of one row; fields not named stay blank.
using Row = FieldValues;

// Rows are taken as Windows-1252 text. Tests call this again on a table that already exists to
// replace its rows, as with SOLUC and DIASHORAST.
inline void WriteTable(const fs::path& folder, const TableLayout& layout,
                       const std::vector<Row>& rows) {
  WriteRows(Table::Create(folder, layout), rows, RowText::Windows1252);
}

// A lesson of SOLUC in the stand-in's layout.
inline Row Lesson(const std::string& prof, const std::string& dia, const std::string& hora,
                  const std::string& asig, const std::string& tarea = "",
                  const std::string& grupo = "ESO1A", const std::string& aula = "A1",
                  const std::string& marco = "0", const std::string& cconcierto = "") {
  // The default group ESO1A, room A1 and MARCO 0 match the group, aula and MARCO-0 slot rows that
  // WriteSchool writes.
  return {{"PROF", prof},      {"DIA", dia},   {"HORA", hora},
          {"MARCO", marco},    {"ASIG", asig}, {"TAREA", tarea},
          {"CODGRUPO", grupo}, {"AULA", aula}, {"CCONCIERTO", cconcierto}};
}

// MARCOXML follows from marco: "0" gives J1 and any other value gives J2, so the V1 slot with
// marco "1" gets J2.
inline Row Slot(const std::string& diho, const std::string& cod, const std::string& dia,
                const std::string& hora, const std::string& desde, const std::string& hasta,
                const std::string& minutos, const std::string& marco) {
  return {{"DIHO", diho},       {"CODDIHO", cod},     {"DIA", dia},
          {"HORA", hora},       {"HORADESDE", desde}, {"HORAHASTA", hasta},
          {"MINUTOS", minutos}, {"MARCO", marco},     {"MARCOXML", marco == "0" ? "J1" : "J2"}};
}

// The datos of an element as "NAME=value|NAME=value" (values in Windows-1252).
inline std::string Flat(const Element& element) {
  // A "|" goes only between datos, so an element with no datos flattens to an empty string.
  std::string out;
  for (const Element& dato : element.DatoElements()) {
    if (!out.empty()) out += "|";
    out += dato.Attribute("nombre_dato") + "=" + TextOfDatoAsWritten(dato);
  }
  return out;
}

// Owns a temporary tree. KTEMP holds the working tables and datos holds the Séneca document and
// the output. The settings point the run at KTEMP.
class ImportTest : public ::testing::Test {
 public:
  // Tables of cases build a fresh school per case with a fixture of their own.
  void TestBody() override {}

  // Both folders must exist before WriteTable or temp.Write put files in them.
  ImportTest() {
    fs::create_directories(ktemp);
    fs::create_directories(datos);
    settings.working_folder = ktemp;
  }

  // Every table of the small school; SOLUC empty, no catalogues.
  void WriteSchool() {
    // ANA and BEA become employees 1001 and 1002. ESO1A maps to unit U1 and course C1. MAT's
    // assignment carries M100. #GUARDIA is both a code and a CODTAREA. DIHO 11 appears twice, as
    // T1 under MARCO 0 and as V1 under MARCO 1.
    WriteTable(ktemp, layouts::Profesores(),
               {{{"ABREV", "ANA"}, {"X_EMPLEADO", "1001"}, {"F_TOMAPOS", "01/09/2008"}},
                {{"ABREV", "BEA"}, {"X_EMPLEADO", "1002"}, {"F_TOMAPOS", "01/09/2007"}}});
    WriteTable(ktemp, layouts::Grupos(),
               {{{"ABREV", "ESO1A"}, {"CLAVE", "U1"}, {"CLAVECURSO", "C1"}},
                {{"ABREV", "ESO2A"}, {"CLAVE", "U2"}, {"CLAVECURSO", "C2"}}});
    WriteTable(ktemp, layouts::Cursos(), {});
    WriteTable(ktemp, layouts::Aulas(), {});
    WriteTable(ktemp, layouts::AsigNom(),
               {{{"COD", "MAT"}},
                {{"COD", "LEN"}},
                {{"COD", "TUT"}, {"CODTAREA", "5"}},
                {{"COD", "#GUARDIA"}, {"CODTAREA", "#GUARDIA"}}});
    WriteTable(ktemp, layouts::AsigNom2(),
               {{{"COD", "MAT"}, {"MATERIA", "M100"}, {"OFERTAMATRI", "C1"}},
                {{"COD", "LEN"}, {"MATERIA", "L200"}, {"OFERTAMATRI", "C1"}},
                {{"COD", "LEN"}, {"MATERIA", "L201"}, {"OFERTAMATRI", "C2"}}});
    WriteTable(ktemp, layouts::Asignaciones(),
               {{{"CASIG", "MAT"},
                 {"CGRUP", "ESO1A"},
                 {"CLAVE", "M100"},
                 {"CLAVECURSO", "C1"},
                 {"X_NIVCONPAGLEG", "12"}},
                {{"CASIG", "LEN"}, {"CGRUP", "ESO1A"}, {"CLAVECURSO", "C1"}}});
    WriteTable(ktemp, layouts::DiasHoras(),
               {Slot("11", "T1", "1", "1", "08:30", "09:25", "55", "0"),
                Slot("12", "T2", "1", "2", "09:25", "10:20", "55", "0"),
                Slot("21", "T1", "2", "1", "08:30", "09:25", "55", "0"),
                Slot("11", "V1", "1", "1", "16:00", "17:00", "60", "1")});
    // The single PERIODOS row supplies C_ANNO 2008 and the F_INICIO and F_FIN dates of every
    // regular activity in the output.
    WriteTable(ktemp, layouts::Periodos(),
               {{{"CURSOANNO", "2008"}, {"F_INICIO", "15/09/2008"}, {"F_FIN", "22/06/2009"}}});
    // SOLUC is written empty so every table exists. Tests replace it with WriteSoluc.
    WriteSoluc({});
  }

  void WriteSoluc(const std::vector<Row>& rows) { WriteTable(ktemp, layouts::Soluc(), rows); }

  // The hour-origin catalogues: ORIGENES_C rows (X_CATORIHOR, C_ORIHOR) and
  // AUTORIZA_C rows (X_ORIHORACTETP, X_ACTIVIDAD, X_CATORIHOR, X_NIVCONPAGLEG).
  void WriteCatalogues(const std::vector<Row>& origenes, const std::vector<Row>& autoriza) {
    // CURSOS_NIVELES is written empty alongside the two catalogues that are given.
    WriteTable(ktemp, layouts::Origenes(), origenes);
    WriteTable(ktemp, layouts::CursosNiveles(), {});
    WriteTable(ktemp, layouts::Autorizaciones(), autoriza);
  }

  // The sections the import needs: the school year, and one employee row for 1001.
  static XmlBuilder SenecaBuilder() {
    XmlBuilder b;
    b.Section("CURSO_ESCOLAR")
        .SectionDato("C_ANNO", "2008/09")
        .SectionDato("F_INICIO", "15/09/2008")
        .SectionDato("F_FIN", "22/06/2009");
    b.Section("EMPLEADOS").Values({"1001", "01/09/2008", "Matemáticas", "Ana", "Pérez", "Gil"});
    return b;
  }

  // Setting person.seneca makes the scripted file dialog return this path. The output is written
  // into the same datos folder.
  fs::path WriteSeneca(const std::string& xml = SenecaBuilder().Xml()) {
    seneca_file = temp.Write("datos/centro.xml", xml);
    person.seneca = seneca_file;
    return seneca_file;
  }

  RunResult Run() { return RunImport(person, session, settings); }

  fs::path OutputFile() const { return datos / "ResultadoTesmoracentro.xml"; }
  std::string OutputBytes() const { return ReadFile(OutputFile()); }
  Document Output() const { return Document::Load(OutputFile()); }

  // The output with the fecha attribute masked.
  std::string MaskedOutput() const {
    // The date is masked so golden comparisons do not depend on the clock. The pattern is compiled
    // once.
    static const std::regex fecha(R"(fecha="\d\d/\d\d/\d{4} \d\d:\d\d:\d\d")");
    return std::regex_replace(OutputBytes(), fecha, "fecha=\"*\"");
  }

  // The activities of the teacher with number `teacher` (from 1) in `section`,
  // each flattened.
  std::vector<std::string> Activities(const std::string& section, size_t teacher = 1) const {
    std::vector<std::string> out;
    Document doc = Output();
    const std::vector<Element> teachers = doc.Records(section);
    // A teacher number past the last section record gives an empty list.
    if (teacher > teachers.size()) return out;
    for (const Element& activity : teachers[teacher - 1].Records()) out.push_back(Flat(activity));
    return out;
  }

  // Runs and expects completion.
  void RunCompleted() {
    // An ASSERT in a helper returns only from the helper. On failure, last keeps its earlier value
    // and the caller goes on.
    RunResult result = Run();
    ASSERT_EQ(result.outcome, RunOutcome::Completed) << result.error;
    last = std::move(result);
  }

  TempFolder temp;
  // ktemp and datos are built from temp, so temp must stay declared before them.
  fs::path ktemp = temp / "KTEMP";
  fs::path datos = temp / "datos";
  fs::path seneca_file;
  ScriptedImportPerson person;
  SessionState session;
  ImportSettings settings;
  RunResult last;
};

}  // namespace tt::testing
