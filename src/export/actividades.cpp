#include "export/actividades.h"

namespace tt {

// Placeholder until the step lands.
void ExportarActividades(ExportContext&, SubjectLists&) {}

}  // namespace tt
