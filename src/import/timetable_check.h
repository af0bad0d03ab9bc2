// A look at the computed timetable before the document for Séneca is written. For
// each teacher and each group, the weekly hours that ASIGT plans are set against
// the sessions that SOLUC places; the sessions without a day are listed. SOLUC is
// suspect when it is older than the tables of the last export, or when it names
// teachers, subjects or groups that those tables no longer hold: Tempolix then
// most likely computed it from an earlier export. Everything is indexed once, so
// the check takes time in proportion to the size of the school.
#pragma once

#include <string>
#include <vector>

#include "exchange/interlocutor.h"
#include "exchange/run_report.h"
#include "exchange/workspace.h"
#include "import/import_tables.h"
#include "import/soluc_lessons.h"

namespace tt {

struct TimetableCheck {
  std::vector<std::string> findings;  // UTF-8, one per line of the report
  std::string warning;                // what looks outdated; empty when SOLUC looks current
  std::string question;               // the warning and the Sí/No question
};

// Sessions and assignments without a teacher take no part in the hour counts:
// they reach no teacher's timetable.
TimetableCheck CheckTimetable(const ImportTables& tables, const SolucLessons& lessons,
                              const Workspace& workspace);

// Runs the check, puts its findings in the report and, when SOLUC looks outdated,
// asks whether to go on: Sí adds the warning to `warnings`, for the front of the
// report. False when the person chose not to: the person is told that nothing
// was written, and the report says why the run stopped.
bool ReviewTimetable(Interlocutor& person, const ImportTables& tables, const SolucLessons& lessons,
                     const Workspace& workspace, RunReport& report,
                     std::vector<std::string>& warnings);

}  // namespace tt
