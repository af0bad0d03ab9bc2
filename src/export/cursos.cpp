#include "export/export_steps.h"

#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "export/course_editor.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Curso;

void WriteCourses(ExportContext& ctx) {
  Table table = ctx.tables.Create(layouts::Cursos());
  ForEachRecord(ctx, Curso::kSection, 2, [&](const Element& record, long) {
    const Curso curso = Curso::Read(record);
    table.Append();
    table.SetText("CLAVE", curso.key);
    table.SetText("ESTUD", curso.studies);
    table.Post();
  });
  ReportRows(ctx, layouts::Cursos().name, table.RecordCount());
  table.Close();
}

// The dialog is shown again for as long as the person presses OK with a course
// still lacking its level or number.
CourseDialogEnd AskForCodings(ExportContext& ctx, CourseEditor& editor) {
  for (;;) {
    const CourseDialogEnd end = ctx.person.EditCourses(editor, ctx.session.dialog_repeated);
    if (end != CourseDialogEnd::MissingData) return end;
    ctx.session.dialog_repeated = true;
  }
}

// A dialog closed with its close box lets the run go on with incomplete courses;
// the groups of those courses will lack part of their abbreviation.
void NoteIncomplete(ExportContext& ctx, const CourseEditor& editor) {
  for (const CourseRow& row : editor.Incomplete()) {
    ctx.diagnostics.Add(layouts::Cursos().name, "cursos sin NIVEL o CURSO",
                        row.clave + " " + row.estud);
  }
}

}  // namespace

bool ExportarCursos(ExportContext& ctx) {
  WriteCourses(ctx);
  CourseTableEditor editor(ctx.tables.Open(layouts::Cursos().name), ctx.tables.folder());
  const CourseDialogEnd end = AskForCodings(ctx, editor);
  if (end == CourseDialogEnd::Closed) NoteIncomplete(ctx, editor);
  editor.Close();
  return end != CourseDialogEnd::ForcedExit;
}

}  // namespace tt
