#include "export/tramos.h"

namespace tt {

// Placeholder until the step lands.
void ExportarTramos(ExportContext&) {}

}  // namespace tt
