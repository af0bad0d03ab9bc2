// PROFT: one row per member of staff, with a unique abbreviation from the initials.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarEmpleados(ExportContext& ctx);

}  // namespace tt
