#include "export/empleados.h"

namespace tt {

// Placeholder until the step lands.
void ExportarEmpleados(ExportContext&) {}

}  // namespace tt
