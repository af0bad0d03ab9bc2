// The export run: asks for the two documents, rebuilds every working table from
// them in a staging folder, and moves the tables into the working folder only when
// the whole run completed. A run that fails or is abandoned leaves every working
// table as it was; CURSOST2 (the saved course codings) is saved when the user
// confirms complete courses, as the course dialog promises. A dry run does all of
// it and keeps none: the working folder, CURSOST2 included, stays as it was (the
// run still claims the folder, so an empty lock file appears the first time).
#pragma once

#include <filesystem>

#include "exchange/run_result.h"
#include "export/export_interlocutor.h"

namespace tt {

struct ExportSettings {
  std::filesystem::path working_folder;  // checked by the run before it asks anything
  std::filesystem::path senematerias;    // the subject catalogue file
  // Runs every step, with the same questions and the same report, and then
  // discards the tables; the saved codings are worked on in a copy.
  bool dry_run = false;
};

// Never throws for problems of the documents or tables: they come back as Failed.
// Completed means, for a dry run, that the export would complete.
RunResult RunExport(ExportInterlocutor& person, SessionState& session,
                    const ExportSettings& settings);

}  // namespace tt
