// The timetables page: every timetable of the document for Séneca, as one
// self-contained HTML page (UTF-8, Spanish, its style inside, no scripts, nothing
// fetched) that prints on A4 landscape with one teacher or group per page. At the
// top, the check of what Séneca may refuse, the changes since the previous
// document and an index with links; then each teacher, by name, with the week's
// grid (days by the slots of the frames the teacher uses: subject, group and
// room, names first and keys small) and the non-regular hours below it; then each
// group the same way. Every text is escaped.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/atomic_file.h"
#include "exchange/run_result.h"
#include "import/seneca_timetable.h"
#include "import/soluc_lessons.h"
#include "import/timetable_names.h"
#include "import/week_slots.h"

namespace tt {

// "ResultadoTesmora", the Séneca file's name without its extension, ".html",
// beside the Séneca file (/datos/centro.xml -> /datos/ResultadoTesmoracentro.html).
std::filesystem::path PagePath(const std::filesystem::path& seneca_file);

struct PageInputs {
  const SenecaTimetable& timetable;  // made from `lessons`
  const TimetableNames& names;
  const SolucLessons& lessons;
  const WeekSlots& slots;
  std::string school_year;         // Windows-1252
  std::string made;                // when, as the report says it
  std::filesystem::path document;  // the document for Séneca
  const ImportReview& review;      // the check and the changes
};

// Writes the whole page through `out`, which the caller commits.
void WriteTimetablePage(AtomicFileWriter& out, const PageInputs& in);

}  // namespace tt
