/*
 * Parses the transtesmora command line with CLI11 and runs at most one subcommand: exportar and
 * comprobar give RunExport its answers and settings, importar runs RunImport and copies its
 * timetable page, restaurar puts back the previous tables, and tabla lists a dBase file. Every
 * subcommand writes its options into one shared Options, and RunCommand finds the chosen
 * subcommand through the pointers DeclareCommands returned, so declaring comes before parsing. A
 * --informe or --horarios target that would replace a file the run reads or writes is refused with
 * kExitUsage before anything runs. Run statuses come from ExitCodeFor; exceptions give
 * kExitFailed.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "cli/batch_interlocutor.h"
#include "cli/cli11_spanish.h"
#include "cli/exit_codes.h"
#include "cli/report_target.h"
#include "cli/table_dump.h"
#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/executable_folder.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/subject_catalogue.h"
#include "exchange/text_helpers.h"
#include "exchange/workspace.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "import/output_document.h"
#include "import/previous_document.h"
#include "import/timetable_page.h"

namespace tt::cli {
namespace {

// Not checked here: the run checks it once, before it asks anything.
std::filesystem::path WorkingFolder(const std::string& option) {
  // An empty --ktemp means the default working folder.
  return option.empty() ? DefaultWorkingFolder() : PathFromText(option);
}

// The run's report, printed whole at the end and also written where --informe
// says. Neither a report that could not be saved nor the --informe copy changes
// the exit status: they are said on the error stream.
void PrintReport(const RunResult& result, const std::string& informe, bool dry_run,
                 std::ostream& out, std::ostream& err) {
  // An empty report means the run never started, so there is nothing for --informe either.
  if (result.report.empty()) {
    if (!informe.empty())
      err << "Aviso: no hay informe que escribir en " << informe
          << ": el trabajo no llegó a empezar.\n";
    return;
  }
  out << "\n" << result.report;
  // Only a real run is told that its report file is missing; a dry run saves none in the working
  // folder.
  if (!dry_run && result.report_file.empty()) err << "Aviso: " << ReportFileNotice(result) << "\n";
  if (informe.empty()) return;
  try {
    // Written atomically, so a failed write does not leave a half-written copy at --informe.
    WriteFileAtomically(PathFromText(informe), result.report);
  } catch (const RunError& e) {
    err << "Aviso: no se ha podido escribir el informe en " << informe << ": " << e.FullText()
        << "\n";
  }
}

// The runs have shown their own messages for a missing file and a stop; the
// report says how the run ended.
int Finish(const RunResult& result, const std::string& informe, std::ostream& out,
           std::ostream& err) {
  PrintReport(result, informe, false, out, err);
  // Whatever the branch, the status comes from ExitCodeFor; only Failed and the two abandon
  // outcomes add a line here.
  switch (result.outcome) {
    case RunOutcome::Completed:
      break;
    case RunOutcome::Failed:
      err << "Error: " << result.error << "\n";
      break;
    case RunOutcome::Abandoned:
    case RunOutcome::ForcedExit:
      err << "Exportación abandonada: las tablas de trabajo quedan como estaban.\n";
      break;
    case RunOutcome::Cancelled:
    case RunOutcome::FileMissing:
    case RunOutcome::Stopped:
      break;
  }
  return ExitCodeFor(result.outcome);
}

// A dry run's report is there to be read before the export; it is not saved in
// the working folder, which the dry run leaves as it was.
int FinishDryRun(const RunResult& result, const std::string& informe, std::ostream& out,
                 std::ostream& err) {
  PrintReport(result, informe, true, out, err);
  // The verdict goes to out on success and to err otherwise, each followed by the
  // NothingChangedText line.
  if (result.outcome == RunOutcome::Completed) {
    out << "La exportación se completaría. " << NothingChangedText(result) << "\n";
  } else {
    if (result.outcome == RunOutcome::Failed) err << "Error: " << result.error << "\n";
    err << "La exportación no se completaría. " << NothingChangedText(result) << "\n";
  }
  return ExitCodeFor(result.outcome);
}

// One struct for every subcommand; a string is empty when its option was not given, and marcos
// holds the raw comma-separated keys.
struct Options {
  std::string seneca, planificacion, ktemp, senematerias, niveles, marcos, tabla, informe, horarios;
  bool recuperar = false;
  bool estricto = false;
  bool no_recuperar = false;
  bool csv = false;
};

// "A,B" gives {"A", "B"}, an empty text gives no keys (which ChooseFrames refuses), and ",A" gives
// {"", "A"}.
std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::stringstream in(text);
  std::string key;
  while (std::getline(in, key, ',')) keys.push_back(key);
  return keys;
}

// False, after saying why, when an option names a file that its copy of the
// report or of the page must not replace. Decided before the run starts, so that
// nothing is written then.
bool CopyTargetAllowed(const std::string& target, const char* what, const char* option,
                       const std::filesystem::path& folder, const std::vector<RunFile>& run_files,
                       std::ostream& err) {
  if (target.empty()) return true;
  // ReportTargetRefusal gives the reason to refuse, or an empty string when the target may be
  // written.
  const std::string why = ReportTargetRefusal(PathFromText(target), folder, run_files);
  if (why.empty()) return true;
  err << "Error: no se puede escribir " << what << " en " << target << ": " << why
      << ". Indique otro fichero en " << option << ".\n";
  return false;
}

bool ReportTargetAllowed(const std::string& informe, const std::filesystem::path& folder,
                         const std::vector<RunFile>& run_files, std::ostream& err) {
  return CopyTargetAllowed(informe, "el informe", "--informe", folder, run_files, err);
}

int RunExportCommand(const Options& o, bool dry_run, std::ostream& out, std::ostream& err) {
  BatchAnswers answers;
  // Both options are required by the parser, so these paths are always set and the dereferences
  // below rely on that.
  answers.seneca = PathFromText(o.seneca);
  answers.planificacion = PathFromText(o.planificacion);
  if (!o.niveles.empty()) answers.niveles = PathFromText(o.niveles);
  // Only --no-recuperar changes the answer; without it the saved codings are taken.
  answers.recuperar = !o.no_recuperar;
  answers.marcos = SplitKeys(o.marcos);
  BatchInterlocutor person(answers, out, err);
  SessionState session;
  ExportSettings settings;
  settings.working_folder = WorkingFolder(o.ktemp);
  // With no --senematerias the catalogue is looked for beside the executable.
  settings.senematerias = o.senematerias.empty() ? SubjectCatalogueIn(ExecutableFolder())
                                                 : PathFromText(o.senematerias);
  settings.dry_run = dry_run;
  std::vector<RunFile> run_files = {{"el documento de Séneca", *answers.seneca},
                                    {"el documento de Planificación", *answers.planificacion},
                                    {"el catálogo de materias", settings.senematerias}};
  if (answers.niveles) run_files.push_back({"el fichero de niveles", *answers.niveles});
  // Checked before RunExport, so a refused target leaves everything unwritten.
  if (!ReportTargetAllowed(o.informe, settings.working_folder, run_files, err)) return kExitUsage;
  const RunResult result = RunExport(person, session, settings);
  // A dry run's copy is written through the same PrintReport, but without the missing-file notice.
  return dry_run ? FinishDryRun(result, o.informe, out, err) : Finish(result, o.informe, out, err);
}

// Says where the page is, and copies it where --horarios says; a copy that
// cannot be written is said, and the exit status stays.
void PageCopy(const RunResult& result, const std::string& horarios, std::ostream& out,
              std::ostream& err) {
  // The page's path is printed whenever the import wrote one, with or without --horarios.
  if (!result.review.page.empty())
    out << "Página de horarios: " << PathText(result.review.page) << "\n";
  if (horarios.empty()) return;
  if (result.review.page.empty()) {
    err << "Aviso: no hay página de horarios que escribir en " << horarios
        << ": la importación no la ha escrito.\n";
    return;
  }
  try {
    // The copy is atomic; a failure is only warned about and the status stays.
    CopyFileAtomically(result.review.page, PathFromText(horarios));
  } catch (const RunError& e) {
    err << "Aviso: no se ha podido escribir la página de horarios en " << horarios << ": "
        << e.FullText() << "\n";
  }
}

int RunImportCommand(const Options& o, std::ostream& out, std::ostream& err) {
  BatchAnswers answers;
  answers.seneca = PathFromText(o.seneca);
  answers.estricto = o.estricto;
  ImportSettings settings;
  settings.working_folder = WorkingFolder(o.ktemp);
  // Neither copy may take the place of what the import reads or writes, nor of
  // each other.
  std::vector<RunFile> run_files = {
      {"el documento de Séneca", *answers.seneca},
      {"el documento para Séneca que escribe la importación", OutputPath(*answers.seneca)},
      {"la copia del documento para Séneca anterior", PreviousPath(*answers.seneca)},
      {"la página de horarios que escribe la importación", PagePath(*answers.seneca)}};
  // --informe is checked against the import's own files only; the working-folder report and the
  // --informe copy are added next, so --horarios may replace neither of them.
  if (!ReportTargetAllowed(o.informe, settings.working_folder, run_files, err)) return kExitUsage;
  run_files.push_back(
      {"el informe de la carpeta de trabajo", settings.working_folder / kReportFile});
  if (!o.informe.empty())
    run_files.push_back({"la copia del informe de --informe", PathFromText(o.informe)});
  if (!CopyTargetAllowed(o.horarios, "la página de horarios", "--horarios", settings.working_folder,
                         run_files, err))
    return kExitUsage;
  BatchInterlocutor person(answers, out, err);
  SessionState session;
  const RunResult result = RunImport(person, session, settings);
  // The page copy comes before Finish, so its lines precede the printed report.
  PageCopy(result, o.horarios, out, err);
  return Finish(result, o.informe, out, err);
}

// Puts back the tables the last export replaced; a second time, undoes it.
int RunRestoreCommand(const Options& o, std::ostream& out) {
  const std::filesystem::path folder = WorkingFolder(o.ktemp);
  const RestoredTables tables = RestorePreviousTables(folder);
  // Repairs are printed before the list of restored tables.
  for (const std::string& repair : tables.repairs) out << repair << "\n";
  if (!tables.restored.empty()) {
    out << "Tablas anteriores restauradas en " << PathText(folder) << ":";
    for (const std::string& name : tables.restored) out << " " << name;
    out << "\n";
  }
  if (!tables.removed.empty()) {
    out << "Tablas que había añadido la exportación, apartadas:";
    for (const std::string& name : tables.removed) out << " " << name;
    out << "\n";
  }
  out << "Las tablas sustituidas quedan en " << PathText(folder / kPreviousFolder)
      << "; restaure otra vez para volver a ellas.\n"
      << kRestoreLeavesSavedCodings << "\n"
      << kProcesoFinalizado << "\n";
  // Errors thrown by RestorePreviousTables are turned into kExitFailed by RunCommand.
  return kExitOk;
}

void AddReportOption(CLI::App* command, Options& o) {
  command->add_option("--informe", o.informe,
                      "Escribe también el informe en este fichero (además de " +
                          std::string(kReportFile) + " en la carpeta de trabajo)");
}

// The options of exportar, which comprobar shares: it gives the same answers.
void AddExportOptions(CLI::App* command, Options& o) {
  command->add_option("--seneca", o.seneca, "Documento XML de Séneca")->required();
  command->add_option("--planificacion", o.planificacion, "Documento XML de Planificación")
      ->required();
  command->add_option("--ktemp", o.ktemp, "Carpeta de trabajo");
  command->add_option("--senematerias", o.senematerias,
                      "Catálogo de materias (por omisión SENEMATERIAS.DBF junto al programa)");
  command->add_option("--niveles", o.niveles,
                      "Fichero CLAVE;NIVEL;CURSO con el nivel y curso de cada curso");
  auto* rec = command->add_flag("--recuperar", o.recuperar,
                                "Recuperar los niveles y cursos guardados (por omisión)");
  auto* norec =
      command->add_flag("--no-recuperar", o.no_recuperar,
                        "No tomar los niveles y cursos guardados: los sustituyen los de esta "
                        "exportación cuando se aceptan");
  // Giving both flags is a parse error, which Parse turns into kExitUsage.
  rec->excludes(norec);
  command->add_option("--marcos", o.marcos,
                      "Clave del marco horario, o dos claves separadas por coma");
  AddReportOption(command, o);
}

// The subcommands, each set when it was the one given.
struct Commands {
  CLI::App* exportar;
  CLI::App* comprobar;
  CLI::App* importar;
  CLI::App* restaurar;
  CLI::App* tabla;
};

Commands DeclareCommands(CLI::App& app, Options& o) {
  // Value-initialised, so a subcommand pointer left unset is null.
  Commands c{};
  c.exportar = app.add_subcommand("exportar", "Séneca y Planificación -> tablas de Tempolix");
  AddExportOptions(c.exportar, o);
  c.comprobar = app.add_subcommand(
      "comprobar",
      "Prueba la exportación sin cambiar nada: informa y sale con 0 si se completaría");
  // comprobar gets the same options as exportar, bound to the same Options fields.
  AddExportOptions(c.comprobar, o);

  CLI::App* imp = c.importar =
      app.add_subcommand("importar", "SOLUC y tablas de Tempolix -> documento para Séneca");
  imp->add_option("--seneca", o.seneca, "Documento XML de Séneca usado en la exportación")
      ->required();
  imp->add_option("--ktemp", o.ktemp, "Carpeta de trabajo");
  AddReportOption(imp, o);
  imp->add_option("--horarios", o.horarios,
                  "Escribe también la página de horarios en este fichero (además de "
                  "ResultadoTesmora<nombre>.html junto al documento para Séneca)");
  imp->add_flag("--estricto", o.estricto,
                "Si el horario (SOLUC) parece desfasado o el documento para Séneca lleva "
                "errores que Séneca rechazaría, no escribe nada y termina como fallido (sin "
                "esta opción avisa y continúa)");

  c.restaurar = app.add_subcommand("restaurar",
                                   "Vuelve a poner las tablas que sustituyó la última exportación");
  c.restaurar->add_option("--ktemp", o.ktemp, "Carpeta de trabajo");

  c.tabla = app.add_subcommand("tabla", "Muestra los campos y filas de una tabla dBase");
  c.tabla->add_option("fichero", o.tabla, "Fichero .DBF")->required();
  c.tabla->add_flag("--csv", o.csv, "Salida en formato CSV");
  return c;
}

// The exit status when parsing ends the program (help, version, a usage error);
// nullopt when a command is to run.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  // CLI11's parse of a vector takes the arguments in reverse order, last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    // Names the subcommand in the hint, e.g. "Pruebe 'transtesmora importar --help'".
    const std::string command = chosen.empty() ? "" : chosen.front()->get_name() + " ";
    err << "Error: " << UsageErrorText(e, app) << ".\n"
        << "Pruebe 'transtesmora " << command << "--help'.\n";
    return kExitUsage;
  }
  return std::nullopt;
}

// Runs the command given; nullopt when none was.
std::optional<int> RunCommand(const Commands& c, const Options& o, std::ostream& out,
                              std::ostream& err) {
  try {
    // A CLI11 subcommand converts to true only when it was the one parsed.
    if (*c.exportar) return RunExportCommand(o, false, out, err);
    if (*c.comprobar) return RunExportCommand(o, true, out, err);
    if (*c.importar) return RunImportCommand(o, out, err);
    if (*c.restaurar) return RunRestoreCommand(o, out);
    if (*c.tabla) {
      DumpTable(PathFromText(o.tabla), o.csv ? DumpFormat::Csv : DumpFormat::Tabs, out);
      return kExitOk;
    }
  } catch (const RunError& e) {
    err << "Error: " << e.FullText() << "\n";
    return kExitFailed;
  } catch (const std::exception& e) {
    err << "Error: " << e.what() << "\n";
    return kExitFailed;
  }
  // Reached when no subcommand was given; RunCli then prints the help.
  return std::nullopt;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"transtesmora: traspasa datos entre Séneca/Planificación y Tempolix",
               "transtesmora"};
  SpeakSpanish(app);
  // The footer gives the exit statuses and the rule for the default working folder.
  app.footer(ExitStatusHelp() + "\nCarpeta de trabajo: --ktemp, si no " +
             DefaultWorkingFolderRule() + ".");
  app.set_version_flag("--version", std::string("transtesmora ") + TT_VERSION);
  // At most one subcommand; none is allowed here and ends in the help text.
  app.require_subcommand(0, 1);
  Options o;
  const Commands commands = DeclareCommands(app, o);
  if (std::optional<int> parsed = Parse(app, args, out, err)) return *parsed;
  if (std::optional<int> status = RunCommand(commands, o, out, err)) return *status;
  // No subcommand: the help is shown and the status is kExitUsage.
  out << app.help();
  return kExitUsage;
}

}  // namespace tt::cli
