/*
 * Builds the one-line summary of what the two loaded documents contain. It counts records per
 * section of the Séneca document and every record across the planning document's sections.
 */
#include "export/export_report.h"

#include "exchange/run_report.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

// The singular noun is used only for exactly 1; zero takes the plural, as in "0 grupos".
std::string Counted(size_t n, const char* one, const char* many) {
  return CountText(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FoundLine(const Document& seneca, const CompactDocument& planificacion) {
  // Each section is selected once; the planning document's assignments are the
  // records of its teacher sections.
  size_t assignments = 0;
  // Sums the records of every section of the planning document, without selecting sections by
  // name.
  for (size_t section = 0; section < planificacion.SectionCount(); ++section)
    assignments += planificacion.RecordCount(section);
  return "Encontrado: " +
         Counted(seneca.Records(seneca::Empleado::kSection).size(), "profesor", "profesores") +
         ", " + Counted(seneca.Records(seneca::Curso::kSection).size(), "curso", "cursos") + ", " +
         Counted(seneca.Records(seneca::Unidad::kSection).size(), "grupo", "grupos") + ", " +
         Counted(seneca.Records(seneca::Materia::kSection).size(), "materia", "materias") + ", " +
         Counted(seneca.Records(seneca::Jornada::kSection).size(), "marco horario",
                 "marcos horarios") +
         ", " +
         Counted(assignments, "asignación de la planificación", "asignaciones de la planificación");
}

}  // namespace tt
