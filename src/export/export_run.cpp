#include "export/export_run.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "exchange/document.h"
#include "exchange/error.h"
#include "exchange/run_frame.h"
#include "exchange/run_report.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "export/export_checks.h"
#include "export/export_context.h"
#include "export/export_report.h"
#include "export/export_steps.h"
#include "export/record_layouts.h"
#include "export/subject_lists.h"

namespace tt {
namespace {

constexpr const char* kTwoDocumentsNeeded =
    "Debe disponer de 2 ficheros XML. Uno procedente de SÉNECA, y otro de PLANIFICACIÓN.\r\n"
    "Ambos ficheros deberán estar ubicados en una misma carpeta.";
constexpr const char* kElijaSeneca = "Seleccione ahora el fichero XML procedente de SÉNECA";
constexpr const char* kElijaPlanificacion =
    "Seleccione ahora el fichero XML procedente de PLANIFICACIÓN";
// The steps in their fixed order: each later one reads what earlier ones wrote.
// The two with a dialog may end the run there.
StepEnd RunSteps(ExportContext& ctx, const CompactDocument& planificacion) {
  ExportarPeriodos(ctx);
  if (const StepEnd end = ExportarCursos(ctx); end != StepEnd::Continue) return end;
  SubjectLists lists;
  ExportarMaterias(ctx, lists);
  ExportarActividades(ctx, lists);
  ExportarEmpleados(ctx);
  ExportarDependencias(ctx);
  ExportarUnidades(ctx);
  ExportarAsignaciones(ctx);
  if (const StepEnd end = ExportarTramos(ctx); end != StepEnd::Continue) return end;
  ExportarCatalogos(ctx);
  ExportarPlanificacion(ctx, planificacion);
  return StepEnd::Continue;
}

// Everything after the file choice. Tables are rebuilt in a staging folder and
// reach the working folder only when every step has run, and not in a dry run.
RunOutcome Transform(ExportInterlocutor& person, SessionState& session,
                     const ExportSettings& settings, Workspace& tables, RunResult& result,
                     RunReport& report) {
  const Document seneca = Document::Load(session.seneca_file);
  // The planning document is large and read once: only its values the last step uses.
  const CompactDocument planificacion =
      CompactDocument::Load(session.planificacion_file, planning::KeptPositions());
  CheckExportInputs(seneca, planificacion, tables, settings.senematerias);
  const std::string found = FoundLine(seneca, planificacion);
  person.Found(found);
  report.AddLine(found);
  BusyPointer busy(person);
  // The course dialog saves its codings at once, outside the staging: a dry run
  // gives it a copy to work on.
  const std::filesystem::path saved_codings =
      settings.dry_run ? tables.CopyToScratch(layouts::Cursos2().name) : tables.folder();
  ExportContext ctx{
      seneca,        tables,        person, result.diagnostics, session, settings.senematerias,
      saved_codings, &result.counts};
  switch (RunSteps(ctx, planificacion)) {
    case StepEnd::Abandoned:
      return RunOutcome::Abandoned;
    case StepEnd::ForcedExit:
      return RunOutcome::ForcedExit;
    case StepEnd::Continue:
      break;
  }
  if (!settings.dry_run) tables.Commit();
  return RunOutcome::Completed;
}

RunOutcome ChooseAndTransform(ExportInterlocutor& person, SessionState& session,
                              const ExportSettings& settings, Workspace& tables, RunResult& result,
                              RunReport& report) {
  person.Message(kTwoDocumentsNeeded);
  person.Message(kElijaSeneca);
  RunOutcome chosen = ChooseExistingFile(person, DocumentKind::Seneca, session.seneca_file);
  if (chosen != RunOutcome::Completed) return chosen;
  report.AddDocument("Séneca", session.seneca_file);
  person.Message(kElijaPlanificacion);
  chosen = ChooseExistingFile(person, DocumentKind::Planificacion, session.planificacion_file);
  if (chosen != RunOutcome::Completed) return chosen;
  report.AddDocument("Planificación", session.planificacion_file);
  return Transform(person, session, settings, tables, result, report);
}

}  // namespace

RunResult RunExport(ExportInterlocutor& person, SessionState& session,
                    const ExportSettings& settings) {
  RunResult result;
  RunReport report(settings.dry_run ? ReportKind::DryRun : ReportKind::Export);
  std::filesystem::path folder;  // known once checked: the report goes there
  try {
    // The run's one check of the working folder, before anything is asked; the
    // claim keeps a second run out of it until this one ends.
    Workspace tables = Workspace::Staged(settings.working_folder, FolderClaim::Run);
    folder = tables.folder();
    ReportFolderClaim(tables, report, result);
    result.outcome = ChooseAndTransform(person, session, settings, tables, result, report);
  } catch (const RunError& e) {
    result.outcome = RunOutcome::Failed;
    result.error = e.FullText();
  } catch (const std::exception& e) {
    result.outcome = RunOutcome::Failed;
    result.error = std::string("Error inesperado durante la exportación: ") + e.what();
  }
  // A dry run leaves the working folder as it was: its report is only shown. So
  // does a cancelled file dialog, whose run did nothing worth a report.
  if (settings.dry_run) {
    if (!folder.empty()) result.report = report.Text(result);
  } else if (!folder.empty() && result.outcome != RunOutcome::Cancelled) {
    SaveReport(report, folder, result);
  }
  return result;
}

}  // namespace tt
