#include "export/periodos.h"

namespace tt {

// Placeholder until the step lands.
void ExportarPeriodos(ExportContext&) {}

}  // namespace tt
