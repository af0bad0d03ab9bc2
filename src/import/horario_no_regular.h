// The non-regular timetable (HORARIOS_NO_REGULARES): every lesson whose ASIG
// begins with "#", as its activity and the minutes of its slot.
#pragma once

#include "exchange/xml_stream_writer.h"
#include "import/import_context.h"
#include "import/seneca_timetable.h"

namespace tt {

// True when the first character of ASIG is "#".
bool IsNonRegularLesson(const Lesson& lesson);

// The activity of the lesson at `index` of ctx.lessons: X_ACTIVIDAD (TAREA
// without its leading "#", maybe empty) and N_MINSEN (MINUTOS of the lesson's
// slot; 0 without a slot, which is noted). Throws RunError when MINUTOS is not a
// whole number.
NonRegularActivity ResolveNonRegularActivity(ImportContext& ctx, uint32_t index);

// Writes X_ACTIVIDAD and N_MINSEN into the open activity group.
void WriteNonRegularActivity(XmlStreamWriter& out, const TextPool& texts,
                             const NonRegularActivity& activity);

}  // namespace tt
