#include "export/planificacion.h"

namespace tt {

// Placeholder until the step lands.
void ExportarPlanificacion(ExportContext&, const Document&) {}

}  // namespace tt
