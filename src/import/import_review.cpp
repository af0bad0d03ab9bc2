/*
 * Holds the import's review steps, which the run calls in this order: check the timetable for
 * Séneca, compare it with the existing output, then keep that output as the previous document just
 * before the new one is finished. Each step adds a part to the report and fills `ImportReview` for
 * the page and the report window.
 */
#include "import/import_review.h"

#include <string>
#include <system_error>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/file_time.h"
#include "exchange/local_time.h"
#include "exchange/path_text.h"
#include "import/previous_document.h"
#include "import/timetable_changes.h"

namespace tt {
namespace {

constexpr const char* kCheckTitle = "Comprobación del documento para Séneca";
constexpr const char* kChangesTitle = "Cambios desde la importación anterior:";
constexpr const char* kDetenido =
    "El documento para Séneca lleva errores que Séneca probablemente rechazará o leerá mal "
    "(ver la comprobación) y se eligió no escribirlo.";

// Only n == 1 takes the singular: 1 gives "error" and 0 or 2 give "errores".
std::string Counted(size_t n, const char* one, const char* many) {
  return CountText(n) + " " + (n == 1 ? one : many);
}

// An entry and what it lists, as report lines.
void Lines(const ReviewEntry& e, const char* label, std::vector<std::string>& out) {
  out.push_back(label + e.text);
  for (const std::string& detail : e.details) out.push_back("  - " + detail);
}

// Only errors are listed in the question. Warnings appear only in the report.
std::string Question(const SenecaCheck& check) {
  std::string text =
      "El documento para Séneca lleva errores que Séneca probablemente rechazará o leerá mal:\n";
  for (const ReviewEntry& e : check.findings) {
    if (e.error) text += "  - " + e.text + "\n";
  }
  return text +
         "\nEl informe los detalla uno a uno, con el profesor y la sesión. Si continúa, el "
         "documento se escribe tal cual.\n\n¿Desea continuar?";
}

std::string TimeText(const std::filesystem::path& file) {
  const std::optional<FileTime> time = LastModified(file);
  if (!time) return {};
  return DateTimeText(LocalTime(std::chrono::system_clock::to_time_t(*time)));
}

}  // namespace

bool ReviewForSeneca(Interlocutor& person, const SenecaCheckInputs& inputs, RunReport& report,
                     ImportReview& review) {
  SenecaCheck check = CheckForSeneca(inputs);
  size_t errors = 0, warnings = 0;
  std::vector<std::string> lines;
  for (const ReviewEntry& e : check.findings) {
    (e.error ? errors : warnings) += 1;
    Lines(e, e.error ? "ERROR: " : "AVISO: ", lines);
  }
  // With no findings, this line takes the list's place. The check's notes are still added after
  // it.
  if (check.findings.empty()) lines.push_back("Nada que Séneca pueda rechazar o leer mal.");
  lines.insert(lines.end(), check.notes.begin(), check.notes.end());
  report.AddPart(std::string(kCheckTitle) + " (" + Counted(errors, "error", "errores") + ", " +
                     Counted(warnings, "aviso", "avisos") + "):",
                 std::move(lines));
  // The findings are copied into the review before the person is asked, so they are kept even when
  // the run stops.
  review.check = check.findings;
  review.check_notes = check.notes;
  // The person is asked only when there are errors. Warnings alone never stop the run.
  if (errors == 0 || person.AskYesNo(Question(check))) return true;
  report.SetStopReason(kDetenido);
  return false;
}

void CompareWithPrevious(const std::filesystem::path& output, const std::filesystem::path& previous,
                         SenecaTimetable& timetable, const TimetableNames& names, RunReport& report,
                         ImportReview& review) {
  std::error_code ec;
  std::vector<std::string> lines;
  // The error_code form does not throw: a path whose existence cannot be determined is treated as
  // a first import.
  if (!std::filesystem::exists(output, ec)) {
    review.changes_summary =
        "Primera importación con este documento de Séneca: no hay documento anterior con el "
        "que comparar.";
    report.AddPart(kChangesTitle, {review.changes_summary});
    return;
  }
  // Appended both after a comparison and after a failure to read, because KeepPrevious copies the
  // old document either way.
  const std::string kept = " Queda guardado como " + PathText(previous.filename()) + ".";
  try {
    const std::vector<TeacherTimetable> before = ReadPreviousTimetable(output, timetable.texts);
    const TimetableChanges changes = CompareTimetables(before, timetable, names);
    std::string summary = "Comparado con el documento anterior (" + PathText(output.filename());
    // When the modification time cannot be read, the date clause is left out.
    if (const std::string when = TimeText(output); !when.empty()) summary += ", del " + when;
    summary += "): ";
    if (changes.teachers.empty()) {
      summary += "los horarios no han cambiado.";
    } else {
      summary += Counted(changes.changed, "profesor con cambios", "profesores con cambios") + ", " +
                 Counted(changes.appeared, "nuevo", "nuevos") + ", " +
                 Counted(changes.disappeared, "que ya no está", "que ya no están") + ".";
    }
    review.changes_summary = summary + kept;
    review.changes = changes.teachers;
  } catch (const RunError& e) {
    review.changes_summary =
        "No se puede comparar con el documento anterior: " + e.FullText() + "." + kept;
  }
  lines.push_back(review.changes_summary);
  // Each changed teacher is listed without a label, followed by the details as indented lines.
  for (const ReviewEntry& e : review.changes) Lines(e, "", lines);
  report.AddPart(kChangesTitle, std::move(lines));
}

void KeepPrevious(const std::filesystem::path& output, const std::filesystem::path& previous,
                  ImportReview& review) {
  std::error_code ec;
  // A missing path, or one that is not a regular file, is skipped, and `review.previous` then
  // stays unset.
  if (!std::filesystem::is_regular_file(output, ec)) return;
  CopyFileAtomically(output, previous);
  // This is recorded only after the copy has succeeded, because a failed copy throws before
  // reaching this line.
  review.previous = previous;
}

}  // namespace tt
