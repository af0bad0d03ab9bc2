/*
 * Turns a lesson whose subject code starts with "#" into the activity and weekly minutes of
 * HORARIOS_NO_REGULARES. Both texts are interned in the shared pool together with the lesson's
 * index, and are written later from that pool.
 */
#include "import/horario_no_regular.h"

#include <string>

#include "import/import_text.h"
#include "import/output_document.h"
#include "import/output_records.h"

namespace tt {

bool IsNonRegularLesson(const Lesson& lesson) {
  return !lesson.asig.empty() && lesson.asig.front() == '#';
}

NonRegularActivity ResolveNonRegularActivity(ImportContext& ctx, uint32_t index) {
  const Lesson& lesson = ctx.lessons.all()[index];
  // Stays 0 when no slot is found, so the activity is still written, only with no minutes.
  long long minutes = 0;
  if (std::optional<Slot> slot = ctx.slots.Find(lesson)) {
    minutes = ctx.slots.Duration(*slot);
  } else {
    ctx.notes.NoteSlotMissing(output::HORARIOS_NO_REGULARES::kName, lesson);
  }
  return {ctx.texts.Intern(QuitarAlmohadilla(lesson.tarea)),
          ctx.texts.Intern(std::to_string(minutes)), index};
}

void WriteNonRegularActivity(XmlStreamWriter& out, const TextPool& texts,
                             const NonRegularActivity& a) {
  WriteDato(out, output::HORARIOS_NO_REGULARES::X_ACTIVIDAD, texts.Text(a.actividad));
  WriteDato(out, output::HORARIOS_NO_REGULARES::N_MINSEN, texts.Text(a.minutos));
}

}  // namespace tt
