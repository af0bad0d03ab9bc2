// The timetable as the document for Séneca carries it: for every teacher group of
// the document, in its order, the values of each activity exactly as written (or
// as read back from an earlier document). The document, the timetables page, the
// check of what Séneca may refuse and the comparison with the previous document
// all work from this one picture. Texts are Windows-1252 and held in `texts`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "import/text_pool.h"

namespace tt {

// The SOLUC lesson an activity was made from, as its index in SolucLessons::all().
inline constexpr uint32_t kNoLesson = std::numeric_limits<uint32_t>::max();
inline constexpr size_t kNoRow = std::numeric_limits<size_t>::max();

// One ACTIVIDAD_k of HORARIOS_REGULARES, its datos in the order written.
struct RegularActivity {
  TextId dia = 0, tramo = 0, dependencia = 0, unidad = 0, oferta = 0, materia = 0;
  TextId inicio = 0, fin = 0, horini = 0, horfin = 0, actividad = 0;
  TextId origen = 0;        // X_ORIHORACTETP, when has_origin
  bool has_origin = false;  // the twelfth dato is written
  uint32_t lesson = kNoLesson;
};

// One ACTIVIDAD_k of HORARIOS_NO_REGULARES.
struct NonRegularActivity {
  TextId actividad = 0, minutos = 0;
  uint32_t lesson = kNoLesson;
};

// The groups numbered n in both sections: one teacher.
struct TeacherTimetable {
  size_t profesor = kNoRow;  // its row of PROFT; kNoRow when read from a document
  TextId x_empleado = 0, f_tomapos = 0;
  std::vector<NonRegularActivity> non_regular;
  std::vector<RegularActivity> regular;
};

struct SenecaTimetable {
  TextPool texts;
  std::vector<TeacherTimetable> teachers;

  const std::string& Text(TextId id) const { return texts.Text(id); }
};

}  // namespace tt
