// AULAT: one row per room or space; its abbreviation is the Séneca key.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarDependencias(ExportContext& ctx);

}  // namespace tt
