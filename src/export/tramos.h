// DIASHORAST: the week's slots of the one or two chosen time frames.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarTramos(ExportContext& ctx);

}  // namespace tt
