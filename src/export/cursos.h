// CURSOST from the courses of the school, then the levels-and-courses dialog until
// every course has a level and a course number, or the person forces the exit.
#pragma once

#include "export/export_context.h"

namespace tt {

// False when the person forced the exit: the export is abandoned.
bool ExportarCursos(ExportContext& ctx);

}  // namespace tt
