// The regular timetable (HORARIOS_REGULARES): every lesson whose ASIG does not
// begin with "#", translated back to Séneca's keys through the working tables.
#pragma once

#include "import/import_context.h"

namespace tt {

// True unless the first character of ASIG is "#" (an empty ASIG passes).
bool EsLeccionRegular(const Lesson& lesson);

// Writes, in this order: N_DIASEMANA, X_TRAMO, X_DEPENDENCIA, X_UNIDAD,
// X_OFERTAMATRIG, X_MATERIAOMG, F_INICIO, F_FIN, N_HORINI, N_HORFIN, X_ACTIVIDAD,
// and X_ORIHORACTETP when the catalogues give the lesson's hour origin a category.
// A look-up that finds nothing leaves its value empty. Throws RunError when a
// time of the lesson's slot is not of the hh:mm form.
void EscribirActividadRegular(ImportContext& ctx, const Lesson& lesson);

}  // namespace tt
