#include "import/horario_no_regular.h"

#include <string>

#include "import/import_text.h"
#include "import/output_document.h"

namespace tt {

bool EsLeccionNoRegular(const Lesson& lesson) {
  return !lesson.asig.empty() && lesson.asig.front() == '#';
}

void EscribirActividadNoRegular(ImportContext& ctx, const Lesson& lesson) {
  long long minutes = 0;
  if (std::optional<Slot> slot = ctx.slots.Find(lesson)) {
    minutes = ctx.slots.Duration(*slot);
  } else {
    ctx.notes.NoteSlotMissing("HORARIOS_NO_REGULARES", lesson);
  }
  WriteDato(ctx.output, "X_ACTIVIDAD", QuitarAlmohadilla(lesson.tarea));
  WriteDato(ctx.output, "N_MINSEN", std::to_string(minutes));
}

}  // namespace tt
