#include "export/export_steps.h"

#include "exchange/run_messages.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "export/course_editor.h"
#include "export/group_abbreviations.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Curso;

void WriteCourses(ExportContext& ctx) {
  Table table = ctx.tables.Create(layouts::Cursos());
  ForEachRecord(ctx, Curso::kSection, 2, [&](const Element& record, long) {
    const Curso curso = Curso::Read(record);
    table.Append();
    table.SetText(CURSOST::CLAVE, curso.key);
    table.SetText(CURSOST::ESTUD, curso.studies);
    table.Post();
  });
  ReportRows(ctx, layouts::Cursos().name, table.RecordCount());
  table.Close();
}

// The dialog is shown again for as long as the person presses OK with a course
// still lacking its level or number. Closing it goes on only when every course
// is complete: groups without a level would be meaningless to the timetabling
// program. The desktop dialog asks before it closes; this asks for any other.
CourseDialogEnd AskForCodings(ExportContext& ctx, CourseEditor& editor) {
  for (;;) {
    const CourseDialogEnd end = ctx.person.EditCourses(editor, ctx.session.dialog_repeated);
    if (end == CourseDialogEnd::MissingData) {
      ctx.session.dialog_repeated = true;
      continue;
    }
    if (end == CourseDialogEnd::Closed && !editor.Incomplete().empty()) {
      if (ctx.person.AskAbandon(kFaltanDatosAbandonar)) return CourseDialogEnd::Abandoned;
      continue;
    }
    return end;
  }
}

}  // namespace

StepEnd ExportarCursos(ExportContext& ctx) {
  WriteCourses(ctx);
  CourseTableEditor editor(ctx.tables.Open(layouts::Cursos().name), ctx.saved_codings,
                           GroupCourseKeys(ctx.seneca));
  const CourseDialogEnd end = AskForCodings(ctx, editor);
  // What was typed before abandoning is offered back by the next export.
  if (end == CourseDialogEnd::Abandoned) editor.KeepTypedCodings();
  editor.Close();
  switch (end) {
    case CourseDialogEnd::Abandoned:
      return StepEnd::Abandoned;
    case CourseDialogEnd::ForcedExit:
      return StepEnd::ForcedExit;
    default:
      return StepEnd::Continue;
  }
}

}  // namespace tt
