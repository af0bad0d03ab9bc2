// Gives the assignments of ASIGT their teachers from the planning document, adds
// the assignments it lacks, and stores the teachers' e-mail in PROFT.
#pragma once

#include "exchange/document.h"
#include "export/export_context.h"

namespace tt {

void ExportarPlanificacion(ExportContext& ctx, const Document& planificacion);

}  // namespace tt
