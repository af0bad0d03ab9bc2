// RecorrerProfesores: the timetable of every teacher of PROFT, in stored order
// (the n-th row is teacher group n of the document), with one activity per placed
// lesson of the teacher, in stored order, in the section that the lesson's ASIG
// chooses. A teacher without such lessons still gets its timetable, empty. Two
// rows with the same ABREV both get all its lessons.
#pragma once

#include <vector>

#include "import/import_context.h"
#include "import/seneca_timetable.h"

namespace tt {

// The texts go into ctx.texts. The non-regular activities of all teachers are
// made before the regular ones, so that what is noted on the way comes in the
// order of the document.
std::vector<TeacherTimetable> RecorrerProfesores(ImportContext& ctx);

}  // namespace tt
