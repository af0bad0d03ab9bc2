/*
 * Writes the two timetable sections of the document for Séneca by running one generic writer
 * twice: first over each teacher's non-regular activities, then over the regular ones.
 * WriteSection opens a group for the section and one group per teacher holding X_EMPLEADO and
 * F_TOMAPOS. Inside each teacher's group it opens one group per activity, which the writer passed
 * in fills from the timetable's texts. Each call returns the teacher and activity counts it wrote,
 * and the order of the two calls fixes the order of the sections.
 */
#include "import/timetable_sections.h"

#include <string>
#include <string_view>
#include <vector>

#include "import/horario_no_regular.h"
#include "import/horario_regular.h"
#include "import/output_document.h"
#include "import/output_records.h"

namespace tt {
namespace {

// activities_of picks which list of a teacher is written, and write emits one activity's fields.
// Every StartElement is closed before return, so `out` ends at the depth it had. Example: two
// teachers with 3 and 0 activities give registros="2" on the section, "3" and "0" on their groups,
// and counts {2, 3}.
template <typename Activities, typename Write>
SectionCounts WriteSection(XmlStreamWriter& out, const SenecaTimetable& timetable,
                           std::string_view section, std::string_view prefix,
                           Activities activities_of, Write write) {
  out.StartElement("grupo_datos");
  out.Attribute("seq", section);
  // Counts every teacher, even one with no activity of this kind, who still gets an empty group.
  out.Attribute("registros", std::to_string(timetable.teachers.size()));
  SectionCounts counts;
  counts.teachers = timetable.teachers.size();
  // The teacher number restarts at 1 for each section.
  size_t n = 0;
  for (const TeacherTimetable& teacher : timetable.teachers) {
    const auto& activities = activities_of(teacher);
    out.StartElement("grupo_datos");
    out.Attribute("seq", std::string(prefix) + std::to_string(++n));
    out.Attribute("registros", std::to_string(activities.size()));
    WriteDato(out, output::TeacherGroup::X_EMPLEADO, timetable.Text(teacher.x_empleado));
    WriteDato(out, output::TeacherGroup::F_TOMAPOS, timetable.Text(teacher.f_tomapos));
    // The activity number restarts at 1 for each teacher.
    size_t k = 0;
    for (const auto& activity : activities) {
      out.StartElement("grupo_datos");
      out.Attribute("seq",
                    std::string(output::TeacherGroup::kActivityPrefix) + std::to_string(++k));
      write(out, timetable.texts, activity);
      out.EndElement();
    }
    out.EndElement();
    counts.activities += activities.size();
  }
  out.EndElement();
  return counts;
}

}  // namespace

SectionsWritten WriteTimetableSections(XmlStreamWriter& out, const SenecaTimetable& timetable) {
  SectionsWritten written;
  written.no_regulares = WriteSection(
      out, timetable, output::HORARIOS_NO_REGULARES::kName,
      output::HORARIOS_NO_REGULARES::kTeacherPrefix,
      [](const TeacherTimetable& t) -> const auto& { return t.non_regular; },
      WriteNonRegularActivity);
  written.regulares = WriteSection(
      out, timetable, output::HORARIOS_REGULARES::kName, output::HORARIOS_REGULARES::kTeacherPrefix,
      [](const TeacherTimetable& t) -> const auto& { return t.regular; }, WriteRegularActivity);
  return written;
}

}  // namespace tt
