#include "import/teacher_walk.h"

#include <string>
#include <vector>

#include "import/output_document.h"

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

SectionCounts RecorrerProfesores(ImportContext& ctx, std::string_view section,
                                 std::string_view prefix, const LessonTest& test,
                                 const ActivityWriter& writer) {
  XmlStreamWriter& out = ctx.output;
  const Table& profesores = ctx.tables.profesores;
  const size_t teachers = profesores.RecordCount();

  out.StartElement("grupo_datos");
  out.Attribute("seq", section);
  out.Attribute("registros", std::to_string(teachers));

  SectionCounts counts;
  counts.teachers = teachers;
  for (size_t row = 0; row < teachers; ++row) {
    const std::vector<const Lesson*> lessons =
        LessonsOf(ctx, profesores.ValueAt(row, "ABREV"), test);
    out.StartElement("grupo_datos");
    out.Attribute("seq", std::string(prefix) + std::to_string(row + 1));
    out.Attribute("registros", std::to_string(lessons.size()));
    WriteDato(out, "X_EMPLEADO", profesores.ValueAt(row, "X_EMPLEADO"));
    WriteDato(out, "F_TOMAPOS", profesores.ValueAt(row, "F_TOMAPOS"));
    size_t k = 0;
    for (const Lesson* lesson : lessons) {
      out.StartElement("grupo_datos");
      out.Attribute("seq", "ACTIVIDAD_" + std::to_string(++k));
      writer(ctx, *lesson);
      out.EndElement();
    }
    out.EndElement();
    counts.activities += lessons.size();
  }
  out.EndElement();
  return counts;
}

}  // namespace tt
