// The non-regular timetable (HORARIOS_NO_REGULARES): lessons whose ASIG begins
// with "#", each written as its activity code and its length in minutes.
#pragma once

#include "import/import_context.h"

namespace tt {

// True when the first character of ASIG is "#".
bool EsLeccionNoRegular(const Lesson& lesson);

// Writes X_ACTIVIDAD (TAREA without its leading "#", maybe empty) and N_MINSEN
// (MINUTOS of the lesson's slot; 0 without a slot, which is noted).
void EscribirActividadNoRegular(ImportContext& ctx, const Lesson& lesson);

}  // namespace tt
