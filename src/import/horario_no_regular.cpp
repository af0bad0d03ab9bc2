#include "import/horario_no_regular.h"

#include <string>

#include "import/import_text.h"

namespace tt {

bool EsLeccionNoRegular(const Lesson& lesson) {
  return !lesson.asig.empty() && lesson.asig.front() == '#';
}

void EscribirActividadNoRegular(ImportContext& ctx, const Lesson& lesson, Element activity) {
  long long minutes = 0;
  if (std::optional<Slot> slot = ctx.slots.Find(lesson)) {
    minutes = ctx.slots.Duration(*slot);
  } else {
    ctx.notes.NoteSlotMissing("HORARIOS_NO_REGULARES", lesson);
  }
  ctx.document.AppendDato(activity, "X_ACTIVIDAD", QuitarAlmohadilla(lesson.tarea));
  ctx.document.AppendDato(activity, "N_MINSEN", std::to_string(minutes));
}

}  // namespace tt
