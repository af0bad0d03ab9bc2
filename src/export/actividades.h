// Appends the activities to ASIGNOMT; those flagged "N" get "#" before their code.
#pragma once

#include "export/export_context.h"
#include "export/subject_lists.h"

namespace tt {

// Ends the life of the subject lists: they are emptied.
void ExportarActividades(ExportContext& ctx, SubjectLists& lists);

}  // namespace tt
