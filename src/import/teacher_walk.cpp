#include "import/teacher_walk.h"

#include <string>
#include <vector>

namespace tt {
namespace {

// The teacher's lessons of this section, in stored order. SOLUC is reached
// through its index on PROF, never scanned per teacher.
std::vector<const Lesson*> LessonsOf(const ImportContext& ctx, const std::string& abrev,
                                     const LessonTest& test) {
  std::vector<const Lesson*> chosen;
  for (size_t i : ctx.lessons.RowsOf(abrev)) {
    const Lesson& lesson = ctx.lessons.all()[i];
    if (lesson.placed() && test(lesson)) chosen.push_back(&lesson);
  }
  return chosen;
}

}  // namespace

SectionCounts RecorrerProfesores(ImportContext& ctx, Element bloque_datos, std::string_view section,
                                 std::string_view prefix, const LessonTest& test,
                                 const ActivityWriter& writer) {
  Document& doc = ctx.document;
  const Table& profesores = ctx.tables.profesores;
  const size_t teachers = profesores.RecordCount();

  Element group = doc.AppendElement(bloque_datos, "grupo_datos");
  doc.SetAttribute(group, "seq", section);
  doc.SetAttribute(group, "registros", std::to_string(teachers));

  SectionCounts counts;
  counts.teachers = teachers;
  for (size_t row = 0; row < teachers; ++row) {
    const std::vector<const Lesson*> lessons =
        LessonsOf(ctx, profesores.ValueAt(row, "ABREV"), test);
    Element teacher = doc.AppendElement(group, "grupo_datos");
    doc.SetAttribute(teacher, "seq", std::string(prefix) + std::to_string(row + 1));
    doc.SetAttribute(teacher, "registros", std::to_string(lessons.size()));
    doc.AppendDato(teacher, "X_EMPLEADO", profesores.ValueAt(row, "X_EMPLEADO"));
    doc.AppendDato(teacher, "F_TOMAPOS", profesores.ValueAt(row, "F_TOMAPOS"));
    size_t k = 0;
    for (const Lesson* lesson : lessons) {
      Element activity = doc.AppendElement(teacher, "grupo_datos");
      doc.SetAttribute(activity, "seq", "ACTIVIDAD_" + std::to_string(++k));
      writer(ctx, *lesson, activity);
    }
    counts.activities += lessons.size();
  }
  return counts;
}

}  // namespace tt
