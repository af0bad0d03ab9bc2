#include "export/export_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "support/scripted_interlocutor.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt::testing {
namespace {

const std::string kDosFicheros =
    "Debe disponer de 2 ficheros XML. Uno procedente de SÉNECA, y otro de PLANIFICACIÓN.\r\n"
    "Ambos ficheros deberán estar ubicados en una misma carpeta.";
const std::string kElijaSeneca = "Seleccione ahora el fichero XML procedente de SÉNECA";
const std::string kElijaPlanificacion =
    "Seleccione ahora el fichero XML procedente de PLANIFICACIÓN";
const std::string kNoExiste = "No existe archivo";

// A small school with every section the export reads; the year shows in PERIODOS.
XmlBuilder School(const std::string& anno = "2008") {
  XmlBuilder xml;
  xml.Section("ANNO_ACADEMICO")
      .SectionDato("C_ANNO", anno)
      .SectionDato("F_INICIO", "01/09/2008")
      .SectionDato("F_FIN", "30/06/2009");
  xml.Section("CURSOS_DEL_CENTRO").Values({"101", "1º de E.S.O."}).Values({"solo"});
  xml.Section("MATERIAS")
      .Record({{"X_OFERTAMATRIG", "101"}, {"X_MATERIAOMG", "7"}, {"D_MATERIAC", "Matemáticas"}})
      .Record({{"X_OFERTAMATRIG", "101"}, {"X_MATERIAOMG", "8"}, {"D_MATERIAC", "Lengua"}});
  xml.Section("ACTIVIDADES").Values({"N", "17", "Guardia"});
  xml.Section("EMPLEADOS").Values({"900", "01/09/2008", "Ciencias", "Pérez", "Gómez", "Ana"});
  xml.Section("DEPENDENCIAS").Values({"A1", "Aula 1"});
  xml.Section("UNIDADES").Values({"300", "1ºA", "101"});
  xml.Section("JORNADAS_ESCOLARES").Values({"55", "Mañana", "01/09/2008", "30/06/2009"});
  xml.Section("TRAMOS_HORARIOS")
      .Values({"1", "Primera", "480", "540", "55"})
      .Values({"2", "Segunda", "540", "600", "55"});
  xml.Section("ORIGENES").Values({"1", "LEC", "Lectivas"});
  xml.Section("NIVELES").Values({"4", "ESO", "Educación Secundaria"});
  xml.Section("CURSOS_NIVELES").Values({"101", "4"});
  xml.Section("AUTORIZACIONES").Values({"77", "17", "1", "4"});
  return xml;
}

const char* kEmptyPlanning =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO><BLOQUE_DATOS/></SERVICIO>";

// Every file under a folder, by relative path, with its bytes; not the lock file
// nor the report that every run leaves, which are never tables.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (name == kLockFile || name == kReportFile) continue;
    files[name] = entry.is_directory() ? "<carpeta>" : ReadFile(entry.path());
  }
  return files;
}

// A working folder, the documents and the catalogue in a folder of their own, and
// a person who chooses them and gives the one course its level.
struct RunEnv {
  RunEnv() {
    Table::Create(files.path(), layouts::SeneMaterias()).Close();
    settings.working_folder = work.path();
    settings.senematerias = files / "SENEMATERIAS.DBF";
    person.seneca = files.Write("seneca.xml", School().Xml());
    person.planificacion = files.Write("planificacion.xml", kEmptyPlanning);
    person.courses = [](CourseEditor& editor, bool) {
      editor.SetNivel(0, "ESO");
      editor.SetCurso(0, "1");
      return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
    };
  }

  RunResult Run() { return RunExport(person, session, settings); }

  TempFolder work;
  TempFolder files;
  ScriptedInterlocutor person;
  SessionState session;
  ExportSettings settings;
};

// Cancelling either file dialog ends the run there, on the first run as after
// an earlier one whose documents still exist: no message beyond the progress
// line, no dialog, nothing in the working folder changed, its report included. A
// path of an earlier run (another school's, perhaps) is never read instead.
TEST(ExportRun, ACancelledFileDialogEndsTheRunHavingChangedNothing) {
  struct Case {
    const char* name;
    bool earlier_run;
    bool cancel_seneca;
    std::vector<std::string> messages;
    const char* progress;
  };
  const Case cases[] = {
      {"Séneca, first run",
       false,
       true,
       {kDosFicheros, kElijaSeneca},
       "Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada."},
      {"Séneca, after a run",
       true,
       true,
       {kDosFicheros, kElijaSeneca},
       "Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada."},
      {"Planificación, after a run",
       true,
       false,
       {kDosFicheros, kElijaSeneca, kElijaPlanificacion},
       "Cancelado: no se ha elegido el documento de Planificación. No se ha hecho nada."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnv env;
    if (c.earlier_run) {
      ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
    }
    const auto before = Snapshot(env.work.path());
    const std::string report = ReadFile(env.work / kReportFile);
    env.person.messages.clear();
    env.person.progress.clear();
    env.person.course_showings = 0;
    // A new Séneca document, so that reading the earlier path would show.
    env.person.seneca = env.files.Write("nuevo.xml", School("2010").Xml());
    (c.cancel_seneca ? env.person.seneca : env.person.planificacion).reset();
    const RunResult result = env.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(env.person.messages, c.messages);
    EXPECT_EQ(env.person.progress, std::vector<std::string>{c.progress});
    EXPECT_EQ(env.person.course_showings, 0);
    EXPECT_EQ(Snapshot(env.work.path()), before);
    EXPECT_EQ(ReadFile(env.work / kReportFile), report);
    EXPECT_TRUE(result.report.empty());
  }
}

TEST(ExportRun, AMissingPlanningFileTouchesNothing) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  const auto before = Snapshot(env.work.path());
  const std::filesystem::path other = env.files.Write("otra.xml", School().Xml());
  env.person.seneca = other;
  env.person.planificacion = env.files / "no-esta.xml";
  env.person.messages.clear();
  EXPECT_EQ(env.Run().outcome, RunOutcome::FileMissing);
  // The path says which of the two documents is missing.
  EXPECT_EQ(env.person.messages,
            (std::vector<std::string>{kDosFicheros, kElijaSeneca, kElijaPlanificacion,
                                      kNoExiste + "\n" + PathText(env.files / "no-esta.xml")}));
  EXPECT_EQ(env.session.seneca_file, other);
  EXPECT_EQ(Snapshot(env.work.path()), before);
  // The report says why nothing was done.
  EXPECT_NE(ReadFile(env.work / kReportFile)
                .find("\nResultado: No existe archivo. No se ha hecho nada.\n"),
            std::string::npos);
}

TEST(ExportRun, AFolderIsNoFile) {
  RunEnv env;
  env.person.seneca = env.files.path();
  EXPECT_EQ(env.Run().outcome, RunOutcome::FileMissing);
  EXPECT_EQ(env.person.messages.back(),
            "Es una carpeta, no un archivo:\n" + PathText(env.files.path()));
}

TEST(ExportRun, ACompletedRunPutsEveryTableInTheWorkingFolder) {
  RunEnv env;
  const RunResult result = env.Run();
  ASSERT_EQ(result.outcome, RunOutcome::Completed) << result.error;
  for (const char* table :
       {"PERIODOS", "CURSOST", "CURSOST2", "ASIGNOMT", "ASIGNOMT2", "PROFT", "AULAT", "GRUPOST",
        "ASIGT", "DIASHORAST", "ORIGENES_C", "NIVELES_C", "CUR_NIV_C", "AUTORIZA_C"}) {
    EXPECT_TRUE(std::filesystem::exists(env.work / (std::string(table) + ".DBF"))) << table;
  }
  for (const auto& entry : std::filesystem::directory_iterator(env.work.path())) {
    EXPECT_FALSE(entry.is_directory()) << "queda " << entry.path();
  }
  // The front end shows the final message with the summary, not the run.
  EXPECT_EQ(env.person.messages,
            (std::vector<std::string>{kDosFicheros, kElijaSeneca, kElijaPlanificacion}));
  EXPECT_EQ(env.person.busy_depth, 0);
  // What the documents hold comes first, before any step.
  ASSERT_GE(env.person.progress.size(), 2u);
  EXPECT_EQ(env.person.progress[0],
            "Encontrado: 1 profesor, 2 cursos, 1 grupo, 2 materias, 1 marco horario, 0 "
            "asignaciones de la planificación");
  EXPECT_EQ(env.person.progress[1], "PERIODOS: 1 fila");
  EXPECT_EQ(result.counts.size(), 13u);
  EXPECT_EQ(result.report_file, env.work / kReportFile);
  EXPECT_EQ(ReadFile(env.work / kReportFile), result.report);
  EXPECT_NE(result.report.find("\n" + env.person.progress[0] + "\n"), std::string::npos);
  EXPECT_EQ(Table::Open(env.work / "ASIGNOMT.DBF").RecordCount(), 3u);
  // The course record with one dato was passed over, and that is in the summary.
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(result.diagnostics.notices()[0].step, "CURSOS_DEL_CENTRO");
}

// Each failure follows a complete run and reads another year, so that any table it
// rebuilt would differ; the working folder must stay byte for byte as the first
// run left it. (CURSOST2 is saved whenever the person confirms complete
// courses, so it is left out of the comparison; its own test follows.)
TEST(ExportRun, AFailedRunLeavesTheWorkingFolderAsItWas) {
  struct Case {
    const char* name;
    std::function<void(RunEnv&)> spoil;
  };
  const std::vector<Case> cases = {
      {"malformed planning document",
       [](RunEnv& e) { e.person.planificacion = e.files.Write("p.xml", "<SERVICIO><BLOQ"); }},
      {"malformed Séneca document",
       [](RunEnv& e) { e.person.seneca = e.files.Write("s.xml", "<SERVICIO>"); }},
      {"course without level",
       [](RunEnv& e) {
         e.person.courses = [](CourseEditor&, bool) -> CourseDialogEnd {
           throw RunError("¡Atención! Falta algún Dato");
         };
       }},
      {"bad integer",
       [](RunEnv& e) {
         XmlBuilder xml = School("2009");
         xml.Section("NIVELES").Values({"cuatro", "ESO", "Secundaria"});
         e.person.seneca = e.files.Write("s.xml", xml.Xml());
       }},
      {"missing subject catalogue",
       [](RunEnv& e) { e.settings.senematerias = e.files / "NINGUNO.DBF"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnv env;
    ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
    auto before = Snapshot(env.work.path());
    env.person.seneca = env.files.Write("otro.xml", School("2009").Xml());
    c.spoil(env);
    const RunResult result = env.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(env.person.busy_depth, 0);
    auto after = Snapshot(env.work.path());
    before.erase("CURSOST2.DBF");
    after.erase("CURSOST2.DBF");
    EXPECT_EQ(after, before);
  }
}

TEST(ExportRun, ConfirmedCodingsAreSavedEvenWhenTheRunFailsLater) {
  RunEnv env;
  // A value that only a step after the course dialog reads, and refuses.
  XmlBuilder xml = School();
  xml.Section("NIVELES").Values({"cuatro", "ESO", "Secundaria"});
  env.person.seneca = env.files.Write("s.xml", xml.Xml());
  EXPECT_EQ(env.Run().outcome, RunOutcome::Failed);
  const auto after = Snapshot(env.work.path());
  EXPECT_EQ(after.size(), 1u);
  ASSERT_TRUE(after.count("CURSOST2.DBF"));
  Table saved = Table::Open(env.work / "CURSOST2.DBF");
  ASSERT_EQ(saved.RecordCount(), 1u);
  EXPECT_EQ(saved.ValueAt(0, "NIVEL"), "ESO");
  EXPECT_EQ(saved.ValueAt(0, "CLAVE"), "101");
}

TEST(ExportRun, ForcedExitAbandonsWithoutTouchingTheTables) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  const auto before = Snapshot(env.work.path());
  env.person.progress.clear();
  int showings = 0;
  env.person.courses = [&](CourseEditor&, bool) {
    return ++showings == 1 ? CourseDialogEnd::MissingData : CourseDialogEnd::ForcedExit;
  };
  EXPECT_EQ(env.Run().outcome, RunOutcome::ForcedExit);
  EXPECT_EQ(showings, 2);
  EXPECT_TRUE(env.session.dialog_repeated);
  EXPECT_EQ(env.person.busy_depth, 0);
  EXPECT_EQ(env.person.progress,
            (std::vector<std::string>{"Encontrado: 1 profesor, 2 cursos, 1 grupo, 2 materias, 1 "
                                      "marco horario, 0 asignaciones de la planificación",
                                      "PERIODOS: 1 fila", "CURSOST: 1 fila"}));
  EXPECT_EQ(Snapshot(env.work.path()), before);
}

// Closing the course dialog with a course missing its level and choosing to
// abandon: every table as the earlier export left it, save the codings typed.
TEST(ExportRun, AbandonedAtTheCloseBoxChangesNoTableButKeepsTheTypedCodings) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  auto before = Snapshot(env.work.path());
  XmlBuilder two = School();
  two.Section("CURSOS_DEL_CENTRO").Values({"102", "2º de E.S.O."});
  env.person.seneca = env.files.Write("seneca.xml", two.Xml());
  env.person.questions.clear();
  env.person.courses = [](CourseEditor& editor, bool) {
    editor.SetNivel(0, "BCH");
    return CourseDialogEnd::Closed;
  };
  EXPECT_EQ(env.Run().outcome, RunOutcome::Abandoned);
  EXPECT_EQ(env.person.questions.size(), 1u);
  auto after = Snapshot(env.work.path());
  Table saved = Table::Open(env.work / "CURSOST2.DBF");
  ASSERT_EQ(saved.RecordCount(), 1u);
  EXPECT_EQ(saved.ValueAt(0, "CLAVE"), "101");
  EXPECT_EQ(saved.ValueAt(0, "NIVEL"), "BCH");
  EXPECT_EQ(saved.ValueAt(0, "CURSO"), "1");
  saved.Close();
  before.erase("CURSOST2.DBF");
  after.erase("CURSOST2.DBF");
  EXPECT_EQ(after, before);
}

// Cancel to the recovery question only leaves the saved codings out of this
// export: abandoned or failed before new ones are confirmed, the export leaves
// CURSOST2 byte for byte as it was, whatever was typed; confirmed, the new ones
// replace it whole.
TEST(ExportRun, DecliningTheSavedCodingsKeepsThemUntilNewOnesAreConfirmed) {
  struct Case {
    const char* name;
    std::function<CourseDialogEnd(CourseEditor&)> dialog;
    RunOutcome outcome;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"abandoned with a level typed",
       [](CourseEditor& e) {
         e.SetNivel(0, "BCH");
         return CourseDialogEnd::Closed;
       },
       RunOutcome::Abandoned, false},
      {"forced exit", [](CourseEditor&) { return CourseDialogEnd::ForcedExit; },
       RunOutcome::ForcedExit, false},
      {"an error in the dialog",
       [](CourseEditor& e) -> CourseDialogEnd {
         e.SetNivel(0, "BCH");
         throw RunError("No se puede leer CURSOST");
       },
       RunOutcome::Failed, false},
      {"new codings confirmed",
       [](CourseEditor& e) {
         e.SetNivel(0, "BCH");
         e.SetCurso(0, "2");
         return e.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
       },
       RunOutcome::Completed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnv env;
    // Saved codings of another course too, which a replacement drops.
    {
      Table saved = Table::Create(env.work.path(), layouts::Cursos2());
      for (const auto& [clave, nivel] : {std::pair{"101", "ESO"}, std::pair{"999", "OLD"}}) {
        saved.Append();
        saved.SetText("CLAVE", clave);
        saved.SetText("NIVEL", nivel);
        saved.SetText("CURSO", "1");
        saved.Post();
      }
      saved.Close();
    }
    const std::string before = ReadFile(env.work / "CURSOST2.DBF");
    env.person.courses = [&](CourseEditor& editor, bool) {
      EXPECT_TRUE(editor.HasSavedCodings());
      editor.DeclineSavedCodings();
      EXPECT_EQ(editor.Row(0).nivel, "") << "nothing recovered";
      return c.dialog(editor);
    };
    env.person.confirm_answer = true;  // abandon when asked
    EXPECT_EQ(env.Run().outcome, c.outcome);
    if (!c.replaced) {
      EXPECT_EQ(ReadFile(env.work / "CURSOST2.DBF"), before);
      continue;
    }
    Table saved = Table::Open(env.work / "CURSOST2.DBF");
    ASSERT_EQ(saved.RecordCount(), 1u);
    EXPECT_EQ(saved.ValueAt(0, "CLAVE"), "101");
    EXPECT_EQ(saved.ValueAt(0, "NIVEL"), "BCH");
  }
}

// The close box of the time-frame dialog with nothing chosen abandons the export
// when the person says so: no table changes.
TEST(ExportRun, AbandonedInTheFrameDialogChangesNoTable) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  const auto before = Snapshot(env.work.path());
  XmlBuilder two = School("2010");
  two.Section("JORNADAS_ESCOLARES").Values({"56", "Tarde", "01/09/2008", "30/06/2009"});
  env.person.seneca = env.files.Write("dos.xml", two.Xml());
  env.person.frames = {std::nullopt};
  const RunResult result = env.Run();
  EXPECT_EQ(result.outcome, RunOutcome::Abandoned);
  EXPECT_EQ(env.person.frames_offered.size(), 1u);
  EXPECT_EQ(env.person.busy_depth, 0);
  EXPECT_EQ(Snapshot(env.work.path()), before);
  EXPECT_NE(result.report.find("\nResultado: exportación abandonada. Las tablas de trabajo quedan "
                               "como estaban.\n"),
            std::string::npos)
      << result.report;
}

// A dry run asks what a run asks and reports what it reports, but keeps nothing:
// no table, and not CURSOST2 either, which the course dialog changes in place
// however it ends. The dialog still offers the codings saved before.
TEST(ExportRun, ADryRunKeepsNothingNotEvenTheSavedCodings) {
  struct Case {
    const char* name;
    std::function<CourseDialogEnd(CourseEditor&)> dialog;
    RunOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"codings recovered, changed and confirmed",
       [](CourseEditor& e) {
         e.RecoverSavedCodings();
         e.SetNivel(0, "BCH");
         e.SetNivel(1, "ESO");
         e.SetCurso(1, "2");
         return e.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
       },
       RunOutcome::Completed},
      {"saved codings declined, new ones confirmed",
       [](CourseEditor& e) {
         e.DeclineSavedCodings();
         e.SetNivel(0, "BCH");
         e.SetCurso(0, "1");
         e.SetNivel(1, "ESO");
         e.SetCurso(1, "2");
         return e.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
       },
       RunOutcome::Completed},
      {"abandoned at the close box with a level typed",
       [](CourseEditor& e) {
         e.SetNivel(0, "BCH");
         return CourseDialogEnd::Closed;
       },
       RunOutcome::Abandoned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnv env;
    ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
    const auto before = Snapshot(env.work.path());
    ASSERT_TRUE(before.count("CURSOST2.DBF"));
    XmlBuilder two = School("2009");
    two.Section("CURSOS_DEL_CENTRO").Values({"102", "2º de E.S.O."});
    env.person.seneca = env.files.Write("otro.xml", two.Xml());
    env.person.progress.clear();
    bool offered = false;
    env.person.courses = [&](CourseEditor& editor, bool) {
      offered = editor.HasSavedCodings();
      return c.dialog(editor);
    };
    env.settings.dry_run = true;
    const RunResult result = env.Run();
    EXPECT_EQ(result.outcome, c.outcome) << result.error;
    EXPECT_TRUE(offered);
    ASSERT_GE(env.person.progress.size(), 2u);
    EXPECT_EQ(env.person.progress[0],
              "Encontrado: 1 profesor, 3 cursos, 1 grupo, 2 materias, 1 marco horario, 0 "
              "asignaciones de la planificación");
    EXPECT_EQ(env.person.progress[1], "PERIODOS: 1 fila");
    // Not even the report: a dry run only shows it.
    EXPECT_EQ(Snapshot(env.work.path()), before);
    EXPECT_NE(result.report.find("Trabajo: comprobación de la exportación"), std::string::npos);
    EXPECT_TRUE(result.report_file.empty());
  }
}

TEST(ExportRun, AMissingWorkingFolderIsAnErrorNamingIt) {
  RunEnv env;
  env.settings.working_folder = env.work / "KTEMP";
  const RunResult result = env.Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_NE(result.error.find("KTEMP"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(env.work / "KTEMP"));
}

// The check comes first, so that a user is not led through the file dialogs of a
// run that cannot end.
// Whatever can be told wrong from the chosen files and the working folder is told
// before the course dialog, so that nobody types every level for a run that
// cannot end.
TEST(ExportRun, WrongFilesAndHeldTablesAreReportedBeforeAnyDialog) {
  XmlBuilder planning;
  planning.Section("PROFESOR_1").Values({"50001", "Romero, María"});
  XmlBuilder without_frames;
  without_frames.Section("CURSOS_DEL_CENTRO").Values({"101", "1º de E.S.O."});
  struct Case {
    const char* name;
    std::function<void(RunEnv&)> spoil;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"truncated Séneca document",
       [](RunEnv& e) {
         const std::string xml = School().Xml();
         e.person.seneca = e.files.Write("s.xml", xml.substr(0, xml.size() / 2));
       },
       "XML"},
      {"truncated planning document",
       [](RunEnv& e) { e.person.planificacion = e.files.Write("p.xml", "<SERVICIO><BLOQ"); },
       "XML"},
      {"planning document chosen as the Séneca one",
       [&](RunEnv& e) { e.person.seneca = e.files.Write("s.xml", planning.Xml()); },
       "es un documento de PLANIFICACIÓN"},
      {"Séneca document without time frames",
       [&](RunEnv& e) { e.person.seneca = e.files.Write("s.xml", without_frames.Xml()); },
       "no tiene Marcos Horarios (JORNADAS_ESCOLARES)"},
      {"Séneca document chosen as the planning one",
       [](RunEnv& e) { e.person.planificacion = e.files.Write("p.xml", School().Xml()); },
       "es un documento de SÉNECA"},
      {"missing subject catalogue",
       [](RunEnv& e) { e.settings.senematerias = e.files / "NINGUNO.DBF"; }, "SENEMATERIAS"},
      {"damaged saved codings", [](RunEnv& e) { e.work.Write("CURSOST2.DBF", "no es una tabla"); },
       "CURSOST2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnv env;
    c.spoil(env);
    const auto before = Snapshot(env.work.path());
    const RunResult result = env.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    EXPECT_EQ(env.person.course_showings, 0);
    EXPECT_TRUE(env.person.frames_offered.empty());
    EXPECT_EQ(Snapshot(env.work.path()), before);
  }
}

TEST(ExportRun, ATableHeldByAnotherProgramIsReportedBeforeAnyDialog) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  const int showings = env.person.course_showings;
  const auto before = Snapshot(env.work.path());
  {
    const Table held = Table::Open(env.work / "GRUPOST.DBF");
    const RunResult result = env.Run();
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_NE(result.error.find("GRUPOST"), std::string::npos) << result.error;
  }
  EXPECT_EQ(env.person.course_showings, showings);
  EXPECT_EQ(Snapshot(env.work.path()), before);
}

TEST(ExportRun, TheWorkingFolderIsCheckedBeforeAnythingIsAsked) {
  RunEnv env;
  env.settings.working_folder = env.work / "KTEMP";
  EXPECT_EQ(env.Run().outcome, RunOutcome::Failed);
  EXPECT_TRUE(env.person.messages.empty());
  EXPECT_TRUE(env.person.chosen_kinds.empty());
}

// Two runs on one folder would leave the tables of one beside the CURSOST2 of the
// other: the second stops at once, with nothing asked and nothing changed.
TEST(ExportRun, AFolderInUseByAnotherRunStopsItAtOnce) {
  RunEnv env;
  ASSERT_EQ(env.Run().outcome, RunOutcome::Completed);
  const auto before = Snapshot(env.work.path());
  env.person.messages.clear();
  env.person.course_showings = 0;
  env.person.seneca = env.files.Write("otro.xml", School("2009").Xml());
  RunResult result;
  {
    const Workspace other = Workspace::Direct(env.work.path(), FolderClaim::Run);
    result = env.Run();
  }
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.error, "La carpeta de trabajo " + env.work.path().string() +
                              " está en uso por otra exportación o importación");
  EXPECT_TRUE(env.person.messages.empty());
  EXPECT_EQ(env.person.course_showings, 0);
  EXPECT_EQ(Snapshot(env.work.path()), before);
}

}  // namespace
}  // namespace tt::testing
