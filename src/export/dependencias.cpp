#include "export/dependencias.h"

namespace tt {

// Placeholder until the step lands.
void ExportarDependencias(ExportContext&) {}

}  // namespace tt
