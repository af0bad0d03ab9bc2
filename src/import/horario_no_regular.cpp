#include "import/horario_no_regular.h"

#include <string>

#include "import/import_text.h"
#include "import/output_document.h"

namespace tt {

bool EsLeccionNoRegular(const Lesson& lesson) {
  return !lesson.asig.empty() && lesson.asig.front() == '#';
}

NonRegularActivity ResolverActividadNoRegular(ImportContext& ctx, uint32_t index) {
  const Lesson& lesson = ctx.lessons.all()[index];
  long long minutes = 0;
  if (std::optional<Slot> slot = ctx.slots.Find(lesson)) {
    minutes = ctx.slots.Duration(*slot);
  } else {
    ctx.notes.NoteSlotMissing("HORARIOS_NO_REGULARES", lesson);
  }
  return {ctx.texts.Intern(QuitarAlmohadilla(lesson.tarea)),
          ctx.texts.Intern(std::to_string(minutes)), index};
}

void EscribirActividadNoRegular(XmlStreamWriter& out, const TextPool& texts,
                                const NonRegularActivity& a) {
  WriteDato(out, "X_ACTIVIDAD", texts.Text(a.actividad));
  WriteDato(out, "N_MINSEN", texts.Text(a.minutos));
}

}  // namespace tt
