#include "exchange/run_report.h"

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/local_time.h"
#include "exchange/path_text.h"
#include "exchange/run_messages.h"
#include "exchange/workspace.h"

namespace tt {
namespace {

const char* JobText(ReportKind kind) {
  switch (kind) {
    case ReportKind::Export:
      return "exportación (documentos de Séneca y Planificación -> tablas de Tempolix)";
    case ReportKind::DryRun:
      return "comprobación de la exportación (un ensayo: no cambia nada en la carpeta de trabajo)";
    case ReportKind::Import:
      return "importación (horario de Tempolix -> documento para Séneca)";
  }
  return "";
}

// Continuation lines of a text keep the indentation of its first line.
std::string Indented(const std::string& text, const std::string& indent) {
  std::string out = indent;
  for (char c : text) {
    if (c == '\r') continue;
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

std::string CountsTitle(ReportKind kind, RunOutcome outcome) {
  if (kind == ReportKind::Export && outcome == RunOutcome::Completed)
    return "Filas escritas en cada tabla:";
  return "Filas preparadas en cada tabla (no se han guardado en la carpeta de trabajo):";
}

std::string Notices(const Diagnostics& diagnostics) {
  const std::vector<NoticeGroup> groups = diagnostics.Groups();
  if (groups.empty()) return "Avisos y registros pasados por alto: ninguno.\n";
  std::string out = "Avisos y registros pasados por alto (" +
                    CountText(diagnostics.notices().size()) + " en total):\n";
  for (const NoticeGroup& group : groups) {
    out += "  " + group.step + ": " + group.reason + " (" + CountText(group.count) + ")\n";
    for (const std::string& detail : group.details) out += Indented(detail, "    - ") + "\n";
  }
  return out;
}

std::string Ending(ReportKind kind, const RunResult& result, const std::string& stop_reason) {
  const bool exporting = kind != ReportKind::Import;
  const char* nothing_kept = exporting ? "Las tablas de trabajo quedan como estaban."
                                       : "No se ha escrito el documento para Séneca.";
  switch (result.outcome) {
    case RunOutcome::Completed:
      if (kind == ReportKind::DryRun)
        return "la exportación se completaría. " + NothingChangedText(result);
      return kProcesoFinalizado;
    case RunOutcome::Cancelled:
      return "cancelado: no se ha elegido el documento. No se ha hecho nada.";
    case RunOutcome::FileMissing:
      return std::string(kNoExisteArchivo) + ". No se ha hecho nada.";
    case RunOutcome::Abandoned:
      return "exportación abandonada. " + std::string(nothing_kept);
    case RunOutcome::ForcedExit:
      return "exportación abandonada en la ventana de niveles y cursos. " +
             std::string(nothing_kept);
    case RunOutcome::Stopped:
      return "proceso detenido." + (stop_reason.empty() ? "" : " " + stop_reason) + " " +
             nothing_kept;
    case RunOutcome::Failed:
      return "el proceso no ha terminado por un error. " + std::string(nothing_kept) +
             "\nError:\n" + Indented(result.error, "  ");
  }
  return "";
}

}  // namespace

RunReport::RunReport(ReportKind kind) : kind_(kind), made_(LocalNow()) {}

void RunReport::AddDocument(std::string label, const std::filesystem::path& file) {
  documents_.push_back(std::move(label) + ": " + PathText(file));
}

void RunReport::AddLine(std::string line) { lines_.push_back(std::move(line)); }

void RunReport::AddPart(std::string title, std::vector<std::string> lines) {
  parts_.push_back({std::move(title), std::move(lines)});
}

void RunReport::SetStopReason(std::string reason) { stop_reason_ = std::move(reason); }

std::string RunReport::Text(const RunResult& result) const {
  std::string out = "INFORME DE TRANSTESMORA\n";
  out += "Trabajo: " + std::string(JobText(kind_)) + "\n";
  out += "Fecha: " + DateTimeText(made_) + "\n";
  if (!documents_.empty()) {
    out += "\nDocumentos leídos:\n";
    for (const std::string& d : documents_) out += "  " + d + "\n";
  }
  if (!lines_.empty()) {
    out += "\n";
    for (const std::string& line : lines_) out += line + "\n";
  }
  if (kind_ != ReportKind::Import && !result.counts.empty()) {
    out += "\n" + CountsTitle(kind_, result.outcome) + "\n";
    for (const TableCount& c : result.counts)
      out += "  " + c.table + ": " + CountText(c.rows) + (c.rows == 1 ? " fila\n" : " filas\n");
  }
  if (result.outcome != RunOutcome::FileMissing || !result.diagnostics.empty())
    out += "\n" + Notices(result.diagnostics);
  for (const Part& part : parts_) {
    out += "\n" + part.title + "\n";
    for (const std::string& line : part.lines) out += Indented(line, "  ") + "\n";
  }
  if (!result.output.empty()) out += "\nDocumento generado: " + PathText(result.output) + "\n";
  if (!result.review.previous.empty())
    out += "El anterior queda como: " + PathText(result.review.previous) + "\n";
  if (!result.review.page.empty())
    out += "Página de horarios: " + PathText(result.review.page) + "\n";
  out += "\nResultado: " + Ending(kind_, result, stop_reason_) + "\n";
  return out;
}

void ReportFolderClaim(const Workspace& workspace, RunReport& report, RunResult& result) {
  result.repairs = workspace.repairs();
  std::vector<std::string> lines = workspace.repairs();
  if (workspace.unlocked()) {
    lines.push_back(std::string("No se puede escribir en la carpeta de trabajo: se lee sin "
                                "reservarla (") +
                    kLockFile + "), así que otro programa podría cambiar sus tablas a la vez.");
  }
  if (!lines.empty()) report.AddPart("Carpeta de trabajo:", std::move(lines));
}

std::string NothingChangedText(const RunResult& result) {
  if (result.repairs.empty()) return "No se ha cambiado nada en la carpeta de trabajo.";
  return "Aparte de lo reparado al empezar (ver «Carpeta de trabajo»), no se ha cambiado nada "
         "en la carpeta de trabajo.";
}

void SaveReport(const RunReport& report, const std::filesystem::path& folder, RunResult& result) {
  result.report = report.Text(result);
  result.report_file.clear();
  const std::filesystem::path file = folder / kReportFile;
  try {
    WriteFileAtomically(file, result.report);
    result.report_file = file;
  } catch (const std::exception&) {
    // The run's outcome stands; the front ends say the report was not saved.
  }
}

std::string ReportFileNotice(const RunResult& result) {
  if (result.report.empty()) return {};
  if (result.report_file.empty())
    return "No se ha podido guardar el informe en la carpeta de trabajo (" +
           std::string(kReportFile) + ").";
  return "Informe guardado en " + PathText(result.report_file);
}

std::string CountText(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ".");
  return digits;
}

}  // namespace tt
