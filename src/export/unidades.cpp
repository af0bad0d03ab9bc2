#include "export/unidades.h"

namespace tt {

// Placeholder until the step lands.
void ExportarUnidades(ExportContext&) {}

}  // namespace tt
