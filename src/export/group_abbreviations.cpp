/*
 * Forms group abbreviations for the groups step and for the course dialog's preview through the
 * same code. GroupCourseKeys lists each group's course key in document order.
 * PlanGroupAbbreviations looks each key up in CURSOST and passes its level and number to a single
 * GroupNamer, whose record of given names is shared by all courses, so the order of the groups
 * decides which letter each one gets.
 */
#include "export/group_abbreviations.h"

#include "exchange/document.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {

std::optional<std::string> GroupNamer::Next(const std::string& nivel, const std::string& curso) {
  // Level "ESO" with course "1" gives the prefix "ESO1"; an unknown course gives an empty prefix.
  const std::string prefix = Left(nivel, 5) + Left(curso, 1);
  std::optional<std::string> name =
      given_.FirstFree(prefix, 'A', 256, [](size_t k) { return std::string(1, char(k)); });
  // Recorded at once, so the next group with this prefix gets the following letter.
  if (name) given_.Add(*name);
  return name;
}

std::optional<size_t> GroupCourseRow(const Table& cursos, const std::string& course_key) {
  return cursos.FindFirst(CURSOST::CLAVE, {course_key});
}

std::vector<std::string> GroupCourseKeys(const Document& seneca) {
  std::vector<std::string> keys;
  for (const Element& record : seneca.Records(seneca::Unidad::kSection)) {
    if (record.DatoCount() >= seneca::Unidad::kMinDatos)
      keys.push_back(seneca::Unidad::Read(record).offer);
  }
  return keys;
}

std::vector<std::vector<std::string>> PlanGroupAbbreviations(
    const Table& cursos, const std::vector<std::string>& group_courses) {
  std::vector<std::vector<std::string>> names(cursos.RecordCount());
  GroupNamer namer;
  for (const std::string& course_key : group_courses) {
    const std::optional<size_t> row = GroupCourseRow(cursos, course_key);
    const std::string nivel = row ? cursos.ValueAt(*row, CURSOST::NIVEL) : std::string();
    const std::string curso = row ? cursos.ValueAt(*row, CURSOST::CURSO) : std::string();
    std::optional<std::string> name = namer.Next(nivel, curso);
    // Once names run out, no later group is named, even one with another prefix, as in the step.
    if (!name) break;
    // A group of an unknown course still uses up a name under the empty prefix, but that name is
    // stored in no row.
    if (row) names[*row].push_back(std::move(*name));
  }
  return names;
}

}  // namespace tt
