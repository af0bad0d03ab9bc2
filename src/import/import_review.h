// The import's review of the document for Séneca, for the report, the
// timetables page and the report window: the check of what Séneca is likely to
// refuse or misread, made before anything is written, and the comparison with
// the previous document, which is then kept beside the new one.
#pragma once

#include <filesystem>

#include "exchange/interlocutor.h"
#include "exchange/run_report.h"
#include "exchange/run_result.h"
#include "import/seneca_check.h"
#include "import/seneca_timetable.h"
#include "import/timetable_names.h"

namespace tt {

// Runs the check and puts it in the report and in `review`. When it finds errors
// the person is asked whether to write the document all the same, as when SOLUC
// looks outdated; false when the answer is no (the report then says why the run
// stopped).
bool ReviewForSeneca(Interlocutor& person, const SenecaCheckInputs& inputs, RunReport& report,
                     ImportReview& review);

// Compares `timetable` with the document at `output`, the one about to be
// replaced and kept as `previous`, and puts the changes in the report and in
// `review`. A first import has nothing to compare with; a previous document that
// cannot be read is said, and the import goes on.
void CompareWithPrevious(const std::filesystem::path& output, const std::filesystem::path& previous,
                         SenecaTimetable& timetable, const TimetableNames& names, RunReport& report,
                         ImportReview& review);

// Before the output is replaced: copies the document at `output`, if any, to
// `previous`, replacing the copy an earlier import kept. A RunError when the copy
// cannot be made; `previous` is then as it was.
void KeepPrevious(const std::filesystem::path& output, const std::filesystem::path& previous,
                  ImportReview& review);

}  // namespace tt
