// What a run reports back to its front end, and the state the front end keeps
// from one run to the next.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/run_messages.h"

namespace tt {

enum class RunOutcome {
  Completed,    // the front end shows "Proceso finalizado" (with the summary)
  Cancelled,    // the person cancelled a file dialog: nothing was read or changed
  FileMissing,  // "No existe archivo" was shown
  Abandoned,    // the person chose to abandon the export when closing one of its
                // dialogs: nothing changed, the program goes on
  ForcedExit,   // "Forzar Salida Sin Terminar Proceso" in the course dialog: the
                // export is abandoned and the program ends
  Stopped,      // the run stopped after its own message (import: PERIODOS missing,
                // or an outdated SOLUC the person chose not to use)
  Failed,       // an error; `error` holds the text to show
};

// Rows one table received (export) or one section of the output (import).
struct TableCount {
  std::string table;
  size_t rows = 0;
};

// One line of the import's review of the document it writes, with what it lists:
// a finding of the check of what Séneca is likely to refuse or misread, or the
// changes of one teacher since the previous document. UTF-8.
struct ReviewEntry {
  bool error = false;  // a real conflict (else a warning, or a change)
  std::string text;
  std::vector<std::string> details;
};

// What the import found out about the document it wrote, for the front ends.
struct ImportReview {
  std::filesystem::path page;            // the timetables page; empty when not written
  std::filesystem::path previous;        // the previous document as kept; empty when none
  std::vector<ReviewEntry> check;        // errors first; empty when nothing was found
  std::vector<std::string> check_notes;  // what could not be checked, and why
  std::string changes_summary;           // compared or not, and what came of it
  std::vector<ReviewEntry> changes;      // teachers whose timetable changed
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Failed;
  std::string error;               // UTF-8, for Failed
  Diagnostics diagnostics;         // what was passed over, and rows written per step
  std::filesystem::path output;    // the import's output document
  std::vector<TableCount> counts;  // in the order the run wrote them
  // What the person was warned of during the run and chose to go on past (UTF-8),
  // for the front of the report.
  std::vector<std::string> warnings;
  std::string report;                 // the run's whole report (UTF-8), as saved in report_file
  std::filesystem::path report_file;  // where the report was saved; empty when it could not be
  // What the run put right in the working folder before it began (left there by
  // killed runs), one sentence each: even a dry run changes the folder then.
  std::vector<std::string> repairs;
  ImportReview review;  // the import's only
};

// Kept by the front end for the life of the program: the paths last chosen, and
// whether an export dialog has had to be shown again.
struct SessionState {
  std::filesystem::path seneca_file;
  std::filesystem::path planificacion_file;
  bool dialog_repeated = false;
};

}  // namespace tt
