// The import run as a whole: the dialogue, the outcomes, the output file and its
// frame, and what happens to bad input.
#include "import/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "exchange/cp1252.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/workspace.h"
#include "import_fixture.h"

namespace tt::testing {
namespace {

// The prompt shown before the file choice. The CRLF and the trailing space are part of the
// expected text.
constexpr const char* kSeleccione =
    "Seleccione ahora el fichero XML procedente de SÉNECA\r\n"
    "que utilizó en su momento para la recogida de datos. ";

// The whole output for ImportRunTest's school, with fecha masked. The guard duty with TAREA "#7"
// becomes irregular activity 7 of 55 minutes, the slot's MINUTOS. The MAT lesson on day 1, slot 1
// becomes T1 in A1 for U1, with course C1, subject M100 and the PERIODOS dates. It runs from
// minute 510 (08:30, 8·60+30) to 565 (09:25). BEA gets records with registros="0".
constexpr const char* kGolden =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO modulo="HORARIOS" tipo="I" autor="TEMPOLIX" fecha="*"><BLOQUE_DATOS>)"
    R"(<grupo_datos seq="ANNO_ACADEMICO"><dato nombre_dato="C_ANNO">2008</dato></grupo_datos>)"
    R"(<grupo_datos seq="HORARIOS_NO_REGULARES" registros="2">)"
    R"(<grupo_datos seq="HORARIO_NO_REGULAR_PROFESOR_1" registros="1">)"
    R"(<dato nombre_dato="X_EMPLEADO">1001</dato><dato nombre_dato="F_TOMAPOS">01/09/2008</dato>)"
    R"(<grupo_datos seq="ACTIVIDAD_1"><dato nombre_dato="X_ACTIVIDAD">7</dato>)"
    R"(<dato nombre_dato="N_MINSEN">55</dato></grupo_datos></grupo_datos>)"
    R"(<grupo_datos seq="HORARIO_NO_REGULAR_PROFESOR_2" registros="0">)"
    R"(<dato nombre_dato="X_EMPLEADO">1002</dato><dato nombre_dato="F_TOMAPOS">01/09/2007</dato>)"
    R"(</grupo_datos></grupo_datos>)"
    R"(<grupo_datos seq="HORARIOS_REGULARES" registros="2">)"
    R"(<grupo_datos seq="HORARIO_REGULAR_PROFESOR_1" registros="1">)"
    R"(<dato nombre_dato="X_EMPLEADO">1001</dato><dato nombre_dato="F_TOMAPOS">01/09/2008</dato>)"
    R"(<grupo_datos seq="ACTIVIDAD_1"><dato nombre_dato="N_DIASEMANA">1</dato>)"
    R"(<dato nombre_dato="X_TRAMO">T1</dato><dato nombre_dato="X_DEPENDENCIA">A1</dato>)"
    R"(<dato nombre_dato="X_UNIDAD">U1</dato><dato nombre_dato="X_OFERTAMATRIG">C1</dato>)"
    R"(<dato nombre_dato="X_MATERIAOMG">M100</dato><dato nombre_dato="F_INICIO">15/09/2008</dato>)"
    R"(<dato nombre_dato="F_FIN">22/06/2009</dato><dato nombre_dato="N_HORINI">510</dato>)"
    R"(<dato nombre_dato="N_HORFIN">565</dato><dato nombre_dato="X_ACTIVIDAD">1</dato>)"
    R"(</grupo_datos></grupo_datos>)"
    R"(<grupo_datos seq="HORARIO_REGULAR_PROFESOR_2" registros="0">)"
    R"(<dato nombre_dato="X_EMPLEADO">1002</dato><dato nombre_dato="F_TOMAPOS">01/09/2007</dato>)"
    R"(</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>
)";

// ANA teaches MAT on day 1 slot 1 and has a guard duty on day 2 slot 1; a lesson
// without a day is left out; BEA has no lessons.
class ImportRunTest : public ImportTest {
 public:
  // The third lesson has day 0 and no hour, and is the one left out.
  void SetUp() override {
    WriteSchool();
    WriteSoluc({Lesson("ANA", "1", "1", "MAT"), Lesson("ANA", "2", "1", "#GUARDIA", "#7", "", ""),
                Lesson("ANA", "0", "", "MAT")});
  }
};

// Only the prompt is shown, every busy state is ended, and each section reports its teacher and
// activity counts.
TEST_F(ImportRunTest, WritesTheWholeDocument) {
  WriteSeneca();
  RunCompleted();
  EXPECT_EQ(MaskedOutput(), kGolden);
  EXPECT_EQ(last.output, OutputFile());
  ASSERT_EQ(person.messages.size(), 1u);
  EXPECT_EQ(person.messages[0], kSeleccione);
  EXPECT_EQ(person.busy_depth, 0);
  EXPECT_EQ(person.progress,
            (std::vector<std::string>{"HORARIOS_NO_REGULARES: 2 profesores, 1 actividad",
                                      "HORARIOS_REGULARES: 2 profesores, 1 actividad"}));
}

TEST_F(ImportRunTest, FechaIsTheLocalDateAndTime) {
  WriteSeneca();
  RunCompleted();
  EXPECT_TRUE(
      std::regex_search(OutputBytes(), std::regex(R"(fecha="\d\d/\d\d/\d{4} \d\d:\d\d:\d\d")")));
}

// Whitespace between the Séneca elements does not change the output.
TEST_F(ImportRunTest, IndentedSenecaGivesTheSameDocument) {
  WriteSeneca(SenecaBuilder().Indented());
  RunCompleted();
  EXPECT_EQ(MaskedOutput(), kGolden);
}

// The earlier "antiguo" output is replaced, and the Séneca file is read without being changed.
TEST_F(ImportRunTest, KeepsTheSenecaFileAndOverwritesAnEarlierOutput) {
  const std::string xml = SenecaBuilder().Xml();
  WriteSeneca(xml);
  temp.Write("datos/ResultadoTesmoracentro.xml", "antiguo");
  RunCompleted();
  EXPECT_EQ(ReadFile(seneca_file), xml);
  EXPECT_EQ(MaskedOutput(), kGolden);
}

// A DOCTYPE in the Séneca document does not reach the output, and the summary
// says it was left out; a document without one gives no such notice.
TEST_F(ImportRunTest, DoctypeIsLeftOutOfTheOutputAndNoted) {
  // The first run has no DOCTYPE, so there is no notice. The second declares one with an internal
  // entity and still gives exactly the golden output.
  const std::string notice =
      "SERVICIO: DOCTYPE del documento de Séneca no copiado al documento de salida";
  WriteSeneca();
  RunCompleted();
  EXPECT_EQ(last.diagnostics.Summary().find(notice), std::string::npos);

  const std::string declaration =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE SERVICIO SYSTEM \"http://127.0.0.1:9/servicio.dtd\" [<!ENTITY e \"x\">]>";
  WriteSeneca(SenecaBuilder().Xml(declaration));
  RunCompleted();
  EXPECT_EQ(MaskedOutput(), kGolden);
  EXPECT_NE(last.diagnostics.Summary().find(notice), std::string::npos)
      << last.diagnostics.Summary();
}

TEST_F(ImportRunTest, Iso88591DocumentGivesIso88591Output) {
  // The lesson's room ends in a single Windows-1252 byte. The Séneca room gives the same character
  // in UTF-8 before conversion.
  WriteSoluc({Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "AULA\xD1")});
  const std::string declaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
  XmlBuilder b = SenecaBuilder();
  b.Section("DEPENDENCIAS")
      .Values({"AULA\xC3\x91",
               "Aula peque\xC3\xB1"
               "a"});
  // The builder writes UTF-8; the file must be in the encoding it declares.
  WriteSeneca(Utf8ToCp1252(b.Xml(declaration)));
  RunCompleted();
  const std::string bytes = OutputBytes();
  // The output starts with the ISO-8859-1 declaration and keeps the room as one byte. The UTF-8
  // pair must appear nowhere.
  EXPECT_EQ(bytes.rfind(declaration + "\n", 0), 0u) << bytes.substr(0, 80);
  EXPECT_NE(bytes.find("<dato nombre_dato=\"X_DEPENDENCIA\">AULA\xD1</dato>"), std::string::npos);
  EXPECT_EQ(bytes.find("\xC3\x91"), std::string::npos);
}

// A cancelled dialog ends the import there, even with a file chosen in an
// earlier run: nothing written, not even the report, and nothing said but the
// progress line.
TEST_F(ImportRunTest, ACancelledDialogEndsTheRunWithoutTheFileChosenBefore) {
  // A file chosen in an earlier run sits in the session, but the dialog now returns nothing. The
  // run must not fall back to the earlier file.
  session.seneca_file = WriteSeneca();
  person.seneca.reset();
  const RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
  EXPECT_FALSE(fs::exists(OutputFile()));
  EXPECT_FALSE(fs::exists(ktemp / kReportFile));
  EXPECT_EQ(person.messages, std::vector<std::string>{kSeleccione});
  EXPECT_EQ(person.progress,
            std::vector<std::string>{
                "Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada."});
}

TEST_F(ImportRunTest, TheWorkingFolderIsCheckedBeforeAnythingIsAsked) {
  WriteSeneca();
  SessionState s;
  // The working folder is set to KTEMP/KTEMP, which does not exist, so the run fails before the
  // prompt or any file dialog.
  const RunResult result = RunImport(person, s, ImportSettings{ktemp / "KTEMP"});
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.error.find("KTEMP"), std::string::npos);
  EXPECT_TRUE(person.messages.empty());
  EXPECT_TRUE(person.chosen_kinds.empty());
}

TEST_F(ImportRunTest, AFolderInUseByAnotherRunStopsItBeforeAnythingIsAsked) {
  WriteSeneca();
  // other holds a Run claim on KTEMP until the test ends, so the import meets a folder that is in
  // use.
  const Workspace other = Workspace::Staged(ktemp, FolderClaim::Run);
  const RunResult result = RunImport(person, session, settings);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.error, "La carpeta de trabajo " + ktemp.string() +
                              " está en uso por otra exportación o importación");
  EXPECT_TRUE(person.messages.empty());
  EXPECT_FALSE(fs::exists(OutputFile()));
}

// A killed import leaves its half-written output beside the Séneca document; the
// next import clears it, and only it.
TEST_F(ImportRunTest, TheTemporaryOfAKilledImportIsRemoved) {
  WriteSeneca();
  const fs::path folder = OutputFile().parent_path();
  const std::string output_name = OutputFile().filename().string();
  // Only "." plus the output name plus "." plus digits plus ".tmp" counts as a killed import. The
  // kept names break that pattern: no digits, a non-digit in "12a", another base name, or no
  // leading dot.
  const std::string killed = "." + output_name + ".123456789.tmp";
  const std::vector<std::string> kept = {"." + output_name + ".tmp", "." + output_name + ".12a.tmp",
                                         ".otro.xml.123.tmp", output_name + ".123.tmp"};
  for (const std::string& name : kept) std::ofstream(folder / name) << "x";
  std::ofstream(folder / killed) << "<SERVICIO><BLOQ";
  RunCompleted();
  EXPECT_FALSE(fs::exists(folder / killed));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// An error while the file is chosen ends the run like any other, not the program.
TEST_F(ImportRunTest, AFailingFileChoiceIsAFailedRun) {
  WriteSeneca();
  // The scripted dialog fails with this text. The run reports it as Failed, and busy_depth 0 shows
  // the busy state was unwound.
  person.choose_error = "El diálogo no se pudo abrir";
  const RunResult result = RunImport(person, session, settings);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.error, "El diálogo no se pudo abrir");
  EXPECT_EQ(person.busy_depth, 0);
}

TEST_F(ImportRunTest, NoFileEndsWithNoExisteArchivo) {
  struct Case {
    const char* name;
    std::optional<fs::path> chosen;
    std::string message;  // the path on its own line says which document
  };
  // Each case uses a fresh person and session. The second message names the document on its own
  // line.
  const Case cases[] = {{"fichero inexistente", datos / "no-existe.xml",
                         "No existe archivo\n" + PathText(datos / "no-existe.xml")},
                        {"carpeta", datos, "Es una carpeta, no un archivo:\n" + PathText(datos)}};
  for (const Case& c : cases) {
    ScriptedImportPerson p;
    p.seneca = c.chosen;
    SessionState s;
    RunResult result = RunImport(p, s, settings);
    EXPECT_EQ(result.outcome, RunOutcome::FileMissing) << c.name;
    EXPECT_EQ(p.messages, (std::vector<std::string>{kSeleccione, c.message})) << c.name;
    EXPECT_EQ(p.busy_depth, 0) << c.name;
  }
}

// A missing PERIODOS stops the run (Stopped, not Failed) with a message to the person and writes
// no output.
TEST_F(ImportRunTest, PeriodosMissingStopsWithItsMessage) {
  WriteSeneca();
  fs::remove(ktemp / "PERIODOS.DBF");
  RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  EXPECT_EQ(
      person.messages,
      (std::vector<std::string>{
          kSeleccione, "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de SÉNECA."}));
  EXPECT_FALSE(fs::exists(OutputFile()));
  EXPECT_EQ(person.busy_depth, 0);
}

// Each case breaks one input; the run fails naming the culprit and writes nothing.
TEST_F(ImportRunTest, BadInputFailsAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(ImportRunTest&)> spoil;
    const char* expected;  // a part of the error text
  };
  // One spoiled input per case: a removed AULAT, a removed SOLUC, a SOLUC cut to 40 bytes, a
  // DIASHORAST with only DIHO, an unreadable HORADESDE, malformed Séneca XML, Séneca without
  // BLOQUE_DATOS, and catalogues without AUTORIZA_C.
  const Case cases[] = {
      {"tabla de trabajo ausente", [](ImportRunTest& t) { fs::remove(t.ktemp / "AULAT.DBF"); },
       "AULAT"},
      {"SOLUC ausente", [](ImportRunTest& t) { fs::remove(t.ktemp / "SOLUC.DBF"); }, "SOLUC"},
      {"SOLUC dañada", [](ImportRunTest& t) { fs::resize_file(t.ktemp / "SOLUC.DBF", 40); },
       "SOLUC"},
      {"campo ausente en DIASHORAST",
       [](ImportRunTest& t) {
         WriteTable(t.ktemp, {"DIASHORAST", {{"DIHO", FieldType::Text, 10}}}, {});
       },
       "Campo: MARCO"},
      {"hora de tramo no entera",
       [](ImportRunTest& t) {
         WriteTable(t.ktemp, layouts::DiasHoras(),
                    {Slot("11", "T1", "1", "1", "8h30x", "09:25", "55", "0")});
       },
       "HORADESDE"},
      {"Séneca mal formado", [](ImportRunTest& t) { t.WriteSeneca("<SERVICIO><BLOQUE_DATOS>"); },
       "centro.xml"},
      {"Séneca sin BLOQUE_DATOS",
       [](ImportRunTest& t) { t.WriteSeneca("<?xml version=\"1.0\"?><SERVICIO/>"); }, "centro.xml"},
      {"catálogos sin AUTORIZA_C",
       [](ImportRunTest& t) {
         t.WriteCatalogues({{{"X_CATORIHOR", "3"}, {"C_ORIHOR", "01"}}}, {});
         fs::remove(t.ktemp / "AUTORIZA_C.DBF");
       },
       "AUTORIZA_C"},
  };
  for (const Case& c : cases) {
    ImportRunTest t;
    // A fixture built directly does not get SetUp from gtest, so it is called by hand.
    t.SetUp();
    t.WriteSeneca();
    c.spoil(t);
    RunResult result = t.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed) << c.name;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
    EXPECT_FALSE(fs::exists(t.OutputFile())) << c.name;
    EXPECT_EQ(t.person.busy_depth, 0) << c.name;
  }
}

// The output is written while the lessons are translated: a lesson that fails
// half way leaves an earlier output as it was, and no part of the new one.
TEST_F(ImportRunTest, AFailureWhileWritingKeepsTheEarlierOutput) {
  // The unreadable HORADESDE fails while lessons are translated. Afterwards the old output is
  // unchanged and no temporary is left, so the folder holds only the two files.
  WriteSeneca();
  temp.Write("datos/ResultadoTesmoracentro.xml", "antiguo");
  WriteTable(ktemp, layouts::DiasHoras(),
             {Slot("11", "T1", "1", "1", "8h30x", "09:25", "55", "0")});
  const RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.error.find("HORADESDE"), std::string::npos) << result.error;
  EXPECT_EQ(ReadFile(OutputFile()), "antiguo");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OutputFile().parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ResultadoTesmoracentro.xml", "centro.xml"}));
}

// With an empty PERIODOS the dates are written empty and the summary notes it.
TEST_F(ImportRunTest, EmptyPeriodosGivesEmptyDatesAndANotice) {
  WriteTable(ktemp, layouts::Periodos(), {});
  WriteSeneca();
  RunCompleted();
  const std::vector<std::string> regular = Activities("HORARIOS_REGULARES");
  ASSERT_EQ(regular.size(), 1u);
  EXPECT_NE(regular[0].find("|F_INICIO=|F_FIN=|"), std::string::npos) << regular[0];
  EXPECT_NE(last.diagnostics.Summary().find("PERIODOS: sin fechas del curso"), std::string::npos);
}

// The three sections are the school year and the two schedule sections. Both schedule sections
// stay, with registros="0".
TEST_F(ImportRunTest, EmptyProftStillWritesBothSections) {
  WriteTable(ktemp, layouts::Profesores(), {});
  WriteSeneca();
  RunCompleted();
  Document doc = Output();
  ASSERT_EQ(doc.Sections().size(), 3u);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(doc.Sections()[i].Attribute("registros"), "0");
    EXPECT_TRUE(doc.Sections()[i].Records().empty());
  }
}

// The same lessons as SetUp, in a dBase III SOLUC written by another program: DIA as
// a number, as right-aligned text, and with field names in small letters.
TEST_F(ImportRunTest, ReadsSolucWrittenByAnotherProgram) {
  struct Case {
    const char* name;
    char dia_type;
    bool small_names;
    std::string file;
  };
  const Case cases[] = {{"DIA numérico", 'N', false, "SOLUC.DBF"},
                        {"DIA texto", 'C', false, "SOLUC.DBF"},
                        {"nombres en minúsculas", 'C', true, "soluc.dbf"}};
  for (const Case& c : cases) {
    ImportRunTest t;
    t.SetUp();
    t.WriteSeneca();
    auto name = [&](std::string n) {
      if (c.small_names)
        for (char& ch : n) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      return n;
    };
    // The EXTRA field is not in the run's layout. The rows repeat SetUp's three lessons, so the
    // output must equal the golden one.
    const std::vector<RawField> fields = {
        {name("PROF"), 'C', 10},     {name("DIA"), c.dia_type, 2}, {name("HORA"), 'N', 2},
        {name("MARCO"), 'C', 1},     {name("ASIG"), 'C', 10},      {name("TAREA"), 'C', 10},
        {name("CODGRUPO"), 'C', 10}, {name("AULA"), 'C', 10},      {name("EXTRA"), 'N', 5}};
    // As text, DIA is right-aligned in its 2 characters.
    const std::string dia1 = c.dia_type == 'N' ? "1" : " 1";
    // The fixture's SOLUC.DBF is removed so only the hand-written file is there. In the
    // small-names case its file name is lower case too.
    fs::remove(t.ktemp / "SOLUC.DBF");
    const std::vector<std::vector<std::string>> rows = {
        {"ANA", dia1, "1", "0", "MAT", "", "ESO1A", "A1", "3"},
        {"ANA", "2", "1", "0", "#GUARDIA", "#7", "", "", ""},
        {"ANA", "", "", "0", "MAT", "", "ESO1A", "A1", ""}};
    t.temp.Write("KTEMP/" + c.file, ClassicDbf(0x03, fields, ClassicRecords(fields, rows)));
    RunResult result = t.Run();
    ASSERT_EQ(result.outcome, RunOutcome::Completed) << c.name << ": " << result.error;
    EXPECT_EQ(t.MaskedOutput(), kGolden) << c.name;
  }
}

TEST_F(ImportRunTest, ReportsLessonsLeftOut) {
  // Each lesson is dropped for a different reason, and records count from 1: day 0 (record 1), ZOE
  // not in PROFT (record 2), and hour 9 with no DIASHORAST slot, which is noted under
  // HORARIOS_REGULARES.
  WriteSoluc({Lesson("ANA", "0", "", "MAT"), Lesson("ZOE", "1", "1", "MAT"),
              Lesson("ANA", "1", "9", "MAT")});
  WriteSeneca();
  RunCompleted();
  const std::string summary = last.diagnostics.Summary();
  EXPECT_NE(summary.find("SOLUC: actividades sin día (DIA 0), no se incluyen (1): registro 1"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("no están en PROFT, no se incluyen (1): registro 2 (PROF ZOE"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("HORARIOS_REGULARES: actividades cuyo tramo no está en DIASHORAST"),
            std::string::npos)
      << summary;
}

}  // namespace
}  // namespace tt::testing
