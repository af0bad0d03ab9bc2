// ORIGENES_C, NIVELES_C, CUR_NIV_C, AUTORIZA_C: the reference catalogues.
#pragma once

#include "export/export_context.h"

namespace tt {

void ExportarCatalogos(ExportContext& ctx);

}  // namespace tt
