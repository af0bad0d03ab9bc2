// ASIGNOMT (one row per distinct subject, with a unique short code) and ASIGNOMT2
// (one row per subject and course offer).
#pragma once

#include "export/export_context.h"
#include "export/subject_lists.h"

namespace tt {

void ExportarMaterias(ExportContext& ctx, SubjectLists& lists);

}  // namespace tt
