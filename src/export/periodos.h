// PERIODOS: the school year and its first and last day.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarPeriodos(ExportContext& ctx);

}  // namespace tt
