// The two timetable sections of the document for Séneca, written from the
// timetable: HORARIOS_NO_REGULARES, then HORARIOS_REGULARES, each with one teacher
// group per teacher ("HORARIO_NO_REGULAR_PROFESOR_" or "HORARIO_REGULAR_PROFESOR_"
// followed by its number from 1) holding X_EMPLEADO, F_TOMAPOS and one group
// "ACTIVIDAD_" followed by k (from 1 for each teacher) per activity; registros
// gives the number of teachers of a section and of activities of a teacher.
#pragma once

#include <cstddef>

#include "exchange/xml_stream_writer.h"
#include "import/seneca_timetable.h"

namespace tt {

struct SectionCounts {
  size_t teachers = 0;
  size_t activities = 0;
};

struct SectionsWritten {
  SectionCounts no_regulares, regulares;
};

// Writes both sections into the open BLOQUE_DATOS of `out`.
SectionsWritten WriteTimetableSections(XmlStreamWriter& out, const SenecaTimetable& timetable);

}  // namespace tt
