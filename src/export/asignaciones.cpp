#include "export/asignaciones.h"

namespace tt {

// Placeholder until the step lands.
void ExportarAsignaciones(ExportContext&) {}

}  // namespace tt
