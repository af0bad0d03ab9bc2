// RecorrerProfesores: writes one timetable section of the output document, one
// teacher group per row of PROFT in stored order (numbered from 1), each holding
// X_EMPLEADO, F_TOMAPOS and one ACTIVIDAD_k group per placed lesson of the
// teacher that passes the section's test (k from 1 for each teacher). A teacher
// without such lessons still gets its group, with registros 0.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "import/import_context.h"

namespace tt {

using LessonTest = std::function<bool(const Lesson&)>;
// Writes the activity's datos into the activity group, which is started already.
using ActivityWriter = std::function<void(ImportContext&, const Lesson&)>;

struct SectionCounts {
  size_t teachers = 0;
  size_t activities = 0;
};

// Writes the section into the open BLOQUE_DATOS of ctx.output.
SectionCounts RecorrerProfesores(ImportContext& ctx, std::string_view section,
                                 std::string_view prefix, const LessonTest& test,
                                 const ActivityWriter& writer);

}  // namespace tt
