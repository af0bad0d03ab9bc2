#include "export/cursos.h"

namespace tt {

// Placeholder until the step lands.
bool ExportarCursos(ExportContext&) { return true; }

}  // namespace tt
