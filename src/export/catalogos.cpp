#include "export/catalogos.h"

namespace tt {

// Placeholder until the step lands.
void ExportarCatalogos(ExportContext&) {}

}  // namespace tt
