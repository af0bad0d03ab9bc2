#include "export/materias.h"

namespace tt {

// Placeholder until the step lands.
void ExportarMaterias(ExportContext&, SubjectLists&) {}

}  // namespace tt
