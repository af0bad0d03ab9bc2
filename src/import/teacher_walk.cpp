#include "import/teacher_walk.h"

#include <string>

#include "exchange/table_layouts.h"
#include "import/horario_no_regular.h"
#include "import/horario_regular.h"

namespace tt {
namespace {

// The teacher's placed lessons that pass `test`, in stored order, each made into
// an activity by `resolve`. SOLUC is reached through its index on PROF, never
// scanned per teacher.
template <typename Activity, typename Test, typename Resolve>
std::vector<Activity> ActivitiesOf(ImportContext& ctx, const std::string& abrev, Test test,
                                   Resolve resolve) {
  std::vector<Activity> activities;
  for (size_t i : ctx.lessons.RowsOf(abrev)) {
    const Lesson& lesson = ctx.lessons.all()[i];
    if (lesson.placed() && test(lesson))
      activities.push_back(resolve(ctx, static_cast<uint32_t>(i)));
  }
  return activities;
}

}  // namespace

std::vector<TeacherTimetable> RecorrerProfesores(ImportContext& ctx) {
  const Table& profesores = ctx.tables.profesores;
  std::vector<TeacherTimetable> teachers(profesores.RecordCount());
  for (size_t row = 0; row < teachers.size(); ++row) {
    TeacherTimetable& t = teachers[row];
    t.profesor = row;
    t.x_empleado = ctx.texts.Intern(profesores.ValueAt(row, PROFT::X_EMPLEADO));
    t.f_tomapos = ctx.texts.Intern(profesores.ValueAt(row, PROFT::F_TOMAPOS));
    t.non_regular = ActivitiesOf<NonRegularActivity>(ctx, profesores.ValueAt(row, PROFT::ABREV),
                                                     IsNonRegularLesson, ResolveNonRegularActivity);
  }
  for (size_t row = 0; row < teachers.size(); ++row) {
    teachers[row].regular = ActivitiesOf<RegularActivity>(
        ctx, profesores.ValueAt(row, PROFT::ABREV), IsRegularLesson, ResolveRegularActivity);
  }
  return teachers;
}

}  // namespace tt
