// ASIGT: one row per subject and group of its course offer, without a teacher yet.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarAsignaciones(ExportContext& ctx);

}  // namespace tt
