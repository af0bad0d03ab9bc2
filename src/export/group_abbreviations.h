// How the groups step names groups: the first 5 characters of the course's level,
// the first character of its course number, then the first letter from A on (by
// character code) not yet given in any letter case: ESO1A, ESO1B ... After Z come
// [, \ and so on; the small letters clash with the capitals and are passed over.
// The course dialog shows the same names before the export forms them, so both
// go through this one rule. Texts are Windows-1252, as CURSOST stores them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/abbreviation_list.h"

namespace tt {

class Document;
class Table;

class GroupNamer {
 public:
  // The name of the next group of a course with this level and number, already
  // counted as given; nullopt when no character code is left for them.
  std::optional<std::string> Next(const std::string& nivel, const std::string& curso);

 private:
  AbbreviationList given_;
};

// The course of a group as the groups step finds it: the first CURSOST row whose
// CLAVE is the group's course key; nullopt for an unknown course.
std::optional<size_t> GroupCourseRow(const Table& cursos, const std::string& course_key);

// The course key of every group of the Séneca document that the groups step
// names, in document order.
std::vector<std::string> GroupCourseKeys(const Document& seneca);

// The names the groups step will give, per row of `cursos` (CURSOST), for groups
// whose course keys are `group_courses` in document order. Groups of unknown
// courses take their names too but belong to no row; naming stops where the
// letters run out, as the step would.
std::vector<std::vector<std::string>> PlanGroupAbbreviations(
    const Table& cursos, const std::vector<std::string>& group_courses);

}  // namespace tt
