#include "import/timetable_sections.h"

#include <string>
#include <string_view>
#include <vector>

#include "import/horario_no_regular.h"
#include "import/horario_regular.h"
#include "import/output_document.h"

namespace tt {
namespace {

template <typename Activities, typename Write>
SectionCounts WriteSection(XmlStreamWriter& out, const SenecaTimetable& timetable,
                           std::string_view section, std::string_view prefix,
                           Activities activities_of, Write write) {
  out.StartElement("grupo_datos");
  out.Attribute("seq", section);
  out.Attribute("registros", std::to_string(timetable.teachers.size()));
  SectionCounts counts;
  counts.teachers = timetable.teachers.size();
  size_t n = 0;
  for (const TeacherTimetable& teacher : timetable.teachers) {
    const auto& activities = activities_of(teacher);
    out.StartElement("grupo_datos");
    out.Attribute("seq", std::string(prefix) + std::to_string(++n));
    out.Attribute("registros", std::to_string(activities.size()));
    WriteDato(out, "X_EMPLEADO", timetable.Text(teacher.x_empleado));
    WriteDato(out, "F_TOMAPOS", timetable.Text(teacher.f_tomapos));
    size_t k = 0;
    for (const auto& activity : activities) {
      out.StartElement("grupo_datos");
      out.Attribute("seq", "ACTIVIDAD_" + std::to_string(++k));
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
      out, timetable, "HORARIOS_NO_REGULARES", "HORARIO_NO_REGULAR_PROFESOR_",
      [](const TeacherTimetable& t) -> const auto& { return t.non_regular; },
      EscribirActividadNoRegular);
  written.regulares = WriteSection(
      out, timetable, "HORARIOS_REGULARES", "HORARIO_REGULAR_PROFESOR_",
      [](const TeacherTimetable& t) -> const auto& { return t.regular; }, EscribirActividadRegular);
  return written;
}

}  // namespace tt
