// What the export says in its report beyond the shared parts: what the two
// documents hold, counted once they are loaded and checked, before any dialog.
#pragma once

#include <string>

#include "exchange/compact_document.h"
#include "exchange/document.h"

namespace tt {

// "Encontrado: 45 profesores, 15 cursos, 20 grupos, 122 materias, 2 marcos
// horarios, 326 asignaciones de la planificación": the records of the sections
// the steps read, as the documents hold them (before anything is passed over).
std::string FoundLine(const Document& seneca, const CompactDocument& planificacion);

}  // namespace tt
