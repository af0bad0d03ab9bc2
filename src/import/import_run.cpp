#include "import/import_run.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/document.h"
#include "exchange/error.h"
#include "exchange/local_time.h"
#include "exchange/run_frame.h"
#include "exchange/run_report.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "exchange/workspace.h"
#include "exchange/xml_stream_writer.h"
#include "import/import_context.h"
#include "import/import_review.h"
#include "import/output_document.h"
#include "import/output_records.h"
#include "import/previous_document.h"
#include "import/seneca_catalogue.h"
#include "import/teacher_walk.h"
#include "import/timetable_check.h"
#include "import/timetable_names.h"
#include "import/timetable_page.h"
#include "import/timetable_sections.h"
#include "import/week_slots.h"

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
void ReportSection(Interlocutor& person, std::string_view section, const SectionCounts& counts,
                   RunResult& result, std::vector<std::string>& lines) {
  lines.push_back(std::string(section) + ": " + Counted(counts.teachers, "profesor", "profesores") +
                  ", " + Counted(counts.activities, "actividad", "actividades"));
  person.Progress(lines.back());
  result.counts.push_back({std::string(section), counts.activities});
}

void ReportSections(Interlocutor& person, const SectionsWritten& written, RunResult& result,
                    RunReport& report) {
  std::vector<std::string> lines;
  ReportSection(person, output::HORARIOS_NO_REGULARES::kName, written.no_regulares, result, lines);
  ReportSection(person, output::HORARIOS_REGULARES::kName, written.regulares, result, lines);
  report.AddPart("Documento para Séneca:", std::move(lines));
}

// What the run takes from the Séneca document, read once and the tree let go.
struct SenecaInput {
  SenecaFrame frame;
  SenecaCatalogue catalogue;
};

SenecaInput ReadSeneca(const std::filesystem::path& seneca_file) {
  const Document seneca = Document::Load(seneca_file);
  return {ReadSenecaFrame(seneca), SenecaCatalogue::Read(seneca)};
}

// The page goes in place after the document; a page that cannot is said, and the
// document stands. The page is only a view that every import makes again: it is
// not forced to the disk, which would cost a large school seconds for nothing.
void PlacePage(AtomicFileWriter& page, const std::filesystem::path& file, RunResult& result) {
  try {
    page.Commit(Sync::Later);
    result.review.page = file;
  } catch (const RunError& e) {
    result.diagnostics.Add("HORARIOS", "página de horarios no escrita", e.FullText());
  }
}

// The working part of the run. Everything is read and checked before the output
// is written; the output goes straight to its file, which replaces an earlier one
// only once it is whole, after that one is kept as the previous document.
RunOutcome Import(Interlocutor& person, Workspace& workspace,
                  const std::filesystem::path& seneca_file, RunResult& result, RunReport& report) {
  std::optional<ImportTables> tables = OpenImportTables(workspace);
  const SenecaInput seneca = ReadSeneca(seneca_file);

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
  if (!ReviewTimetable(person, *tables, lessons, workspace, report, result.warnings))
    return RunOutcome::Stopped;

  const SlotLookup slots(tables->diashoras);
  std::optional<HourOrigins> origins;
  if (tables->HayCatalogos()) origins.emplace(*tables->origenes, *tables->autoriza);

  // The output keeps the Séneca document's prolog but never its DOCTYPE (see
  // Document::Prolog); the summary says so, since the output then differs there.
  if (seneca.frame.had_doctype) {
    result.diagnostics.Add("SERVICIO",
                           "DOCTYPE del documento de Séneca no copiado al documento de salida");
  }
  SenecaTimetable timetable;
  ImportContext ctx{*tables, lessons, slots,          origins ? &*origins : nullptr,
                    *dates,  notes,   timetable.texts};
  timetable.teachers = RecorrerProfesores(ctx);
  const TimetableNames names(seneca.catalogue, *tables, lessons, timetable.texts);
  if (!ReviewForSeneca(person, {timetable, seneca.catalogue, names, lessons, tables->asignaciones},
                       report, result.review))
    return RunOutcome::Stopped;

  const std::filesystem::path output = OutputPath(seneca_file);
  const std::filesystem::path previous = PreviousPath(seneca_file);
  CompareWithPrevious(output, previous, timetable, names, report, result.review);

  XmlStreamWriter writer(output, seneca.frame.prolog);
  StartFrame(writer, seneca.frame.school_year, ServiceDate(LocalNow()));
  ReportSections(person, WriteTimetableSections(writer, timetable), result, report);

  const std::filesystem::path page_file = PagePath(seneca_file);
  AtomicFileWriter page(page_file);
  WriteTimetablePage(
      page, {timetable, names, lessons, WeekSlots(tables->diashoras), seneca.frame.school_year,
             DateTimeText(LocalNow()), output, result.review});
  tables.reset();

  KeepPrevious(output, previous, result.review);
  writer.Finish();
  result.output = output;
  PlacePage(page, page_file, result);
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
    result.outcome = ChooseExistingFile(person, DocumentKind::Seneca, session.seneca_file);
    if (result.outcome == RunOutcome::Completed) {
      report.AddDocument("Séneca", session.seneca_file);
      // A killed import's half-written output goes, now that no run of this folder
      // can be writing it.
      for (const std::filesystem::path& file :
           {OutputPath(session.seneca_file), PagePath(session.seneca_file),
            PreviousPath(session.seneca_file)})
        RemoveLeftoverTemporaries(file);
      BusyPointer busy(person);
      result.outcome = Import(person, workspace, session.seneca_file, result, report);
    }
  } catch (const RunError& e) {
    result.outcome = RunOutcome::Failed;
    result.error = e.FullText();
  } catch (const std::exception& e) {
    result.outcome = RunOutcome::Failed;
    result.error = std::string("Error inesperado durante la importación: ") + e.what();
  }
  // A cancelled dialog leaves the folder as it was, the last report included.
  if (!folder.empty() && result.outcome != RunOutcome::Cancelled)
    SaveReport(report, folder, result);
  return result;
}

}  // namespace tt
