#include "import/import_run.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/local_time.h"
#include "exchange/run_frame.h"
#include "exchange/run_report.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "exchange/workspace.h"
#include "exchange/xml_stream_writer.h"
#include "import/horario_no_regular.h"
#include "import/horario_regular.h"
#include "import/import_context.h"
#include "import/output_document.h"
#include "import/teacher_walk.h"
#include "import/timetable_check.h"

namespace tt {
namespace {

constexpr const char* kSeleccioneSeneca =
    "Seleccione ahora el fichero XML procedente de SÉNECA\r\n"
    "que utilizó en su momento para la recogida de datos. ";
constexpr const char* kPeriodosNoEncontrado =
    "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de SÉNECA.";

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One line of progress, and of the report, per section; the activities are the
// section's count in the result.
void ReportSection(Interlocutor& person, const char* section, const SectionCounts& counts,
                   RunResult& result, std::vector<std::string>& lines) {
  lines.push_back(std::string(section) + ": " + Counted(counts.teachers, "profesor", "profesores") +
                  ", " + Counted(counts.activities, "actividad", "actividades"));
  person.Progress(lines.back());
  result.counts.push_back({section, counts.activities});
}

// Writes both timetable sections into the output.
void BuildSections(ImportContext& ctx, Interlocutor& person, RunResult& result, RunReport& report) {
  std::vector<std::string> lines;
  ReportSection(person, "HORARIOS_NO_REGULARES",
                RecorrerProfesores(ctx, "HORARIOS_NO_REGULARES", "HORARIO_NO_REGULAR_PROFESOR_",
                                   EsLeccionNoRegular, EscribirActividadNoRegular),
                result, lines);
  ReportSection(person, "HORARIOS_REGULARES",
                RecorrerProfesores(ctx, "HORARIOS_REGULARES", "HORARIO_REGULAR_PROFESOR_",
                                   EsLeccionRegular, EscribirActividadRegular),
                result, lines);
  report.AddPart("Documento para Séneca:", std::move(lines));
}

// The working part of the run. Everything is read and checked before the output
// is written; the output goes straight to its file, which replaces an earlier one
// only once it is whole.
RunOutcome Import(Interlocutor& person, Workspace& workspace,
                  const std::filesystem::path& seneca_file, RunResult& result, RunReport& report) {
  std::optional<ImportTables> tables = OpenImportTables(workspace);
  const SenecaFrame seneca = ReadSenecaFrame(seneca_file);

  std::optional<SchoolYearDates> dates = ReadSchoolYearDates(workspace);
  if (!dates) {
    tables.reset();
    person.Alert(kPeriodosNoEncontrado);
    report.SetStopReason(kPeriodosNoEncontrado);
    return RunOutcome::Stopped;
  }

  if (IsBlank(dates->inicio) && IsBlank(dates->fin)) {
    result.diagnostics.Add(layouts::Periodos().name,
                           "sin fechas del curso: F_INICIO y F_FIN quedan vacíos");
  }

  const SolucLessons lessons = SolucLessons::Read(tables->soluc, tables->HayCatalogos());
  ImportNotes notes(result.diagnostics);
  notes.NoteLessonsLeftOut(tables->profesores, lessons);
  if (!ReviewTimetable(person, *tables, lessons, workspace, report)) return RunOutcome::Stopped;

  const SlotLookup slots(tables->diashoras);
  std::optional<HourOrigins> origins;
  if (tables->HayCatalogos()) origins.emplace(*tables->origenes, *tables->autoriza);

  // The output keeps the Séneca document's prolog but never its DOCTYPE (see
  // Document::Prolog); the summary says so, since the output then differs there.
  if (seneca.had_doctype) {
    result.diagnostics.Add("SERVICIO",
                           "DOCTYPE del documento de Séneca no copiado al documento de salida");
  }
  const std::filesystem::path output = OutputPath(seneca_file);
  XmlStreamWriter writer(output, seneca.prolog);
  StartFrame(writer, seneca.school_year, FechaServicio(LocalNow()));
  ImportContext ctx{writer, *tables, lessons, slots, origins ? &*origins : nullptr, *dates, notes};
  BuildSections(ctx, person, result, report);
  tables.reset();

  writer.Finish();
  result.output = output;
  return RunOutcome::Completed;
}

}  // namespace

RunResult RunImport(Interlocutor& person, SessionState& session, const ImportSettings& settings) {
  RunResult result;
  RunReport report(ReportKind::Import);
  std::filesystem::path folder;  // known once checked: the report goes there
  try {
    // The run's one check of the working folder, before anything is asked; the
    // claim keeps a second run out of it until this one ends. The import writes
    // nothing there: a folder it cannot write is read without the claim.
    Workspace workspace = Workspace::Direct(settings.working_folder, FolderClaim::Reading);
    folder = workspace.folder();
    ReportFolderClaim(workspace, report, result);
    person.Message(kSeleccioneSeneca);
    if (ChooseExistingFile(person, DocumentKind::Seneca, session.seneca_file)) {
      report.AddDocument("Séneca", session.seneca_file);
      // A killed import's half-written output goes, now that no run of this folder
      // can be writing it.
      RemoveLeftoverTemporaries(OutputPath(session.seneca_file));
      BusyPointer busy(person);
      result.outcome = Import(person, workspace, session.seneca_file, result, report);
    } else {
      result.outcome = RunOutcome::FileMissing;
    }
  } catch (const RunError& e) {
    result.outcome = RunOutcome::Failed;
    result.error = e.FullText();
  } catch (const std::exception& e) {
    result.outcome = RunOutcome::Failed;
    result.error = std::string("Error inesperado durante la importación: ") + e.what();
  }
  if (!folder.empty()) SaveReport(report, folder, result);
  return result;
}

}  // namespace tt
