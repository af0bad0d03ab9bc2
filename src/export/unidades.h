// GRUPOST: one row per group, abbreviated from its course's level and number.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarUnidades(ExportContext& ctx);

}  // namespace tt
