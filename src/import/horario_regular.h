// The regular timetable (HORARIOS_REGULARES): every lesson whose ASIG does not
// begin with "#", translated back to Séneca's keys through the working tables.
#pragma once

#include "exchange/xml_stream_writer.h"
#include "import/import_context.h"
#include "import/seneca_timetable.h"

namespace tt {

// True unless the first character of ASIG is "#" (an empty ASIG passes).
bool IsRegularLesson(const Lesson& lesson);

// The activity of the lesson at `index` of ctx.lessons: N_DIASEMANA, X_TRAMO,
// X_DEPENDENCIA, X_UNIDAD, X_OFERTAMATRIG, X_MATERIAOMG, F_INICIO, F_FIN,
// N_HORINI, N_HORFIN, X_ACTIVIDAD, and X_ORIHORACTETP when the catalogues give
// the lesson's hour origin a category. A look-up that finds nothing leaves its
// value empty. Throws RunError when a time of the lesson's slot is not of the
// hh:mm form.
RegularActivity ResolveRegularActivity(ImportContext& ctx, uint32_t index);

// Writes the activity's datos, in the order above, into the open activity group.
void WriteRegularActivity(XmlStreamWriter& out, const TextPool& texts,
                          const RegularActivity& activity);

}  // namespace tt
