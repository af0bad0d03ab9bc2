// The checks behind the warnings of the course dialog, on the levels and courses
// as typed (UTF-8, before they are cut to the fields' widths and stored in
// Windows-1252): what would make group abbreviations clash, be lost or come out
// in small letters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "export/export_interlocutor.h"

namespace tt {

// One warning per kind at most, each naming the courses concerned by their keys.
std::vector<CodingWarning> CodingWarnings(const std::vector<CourseRow>& typed);

// The warning for recovered codings that were saved for a course of another name
// ("niveles guardados de otro curso o centro"): `saved_names` holds, for each
// such course, its row in `courses` and the study name saved with the codings,
// in row order. Every course is named by its key, the first few with both names.
CodingWarning OtherSchoolWarning(const std::vector<CourseRow>& courses,
                                 const std::vector<std::pair<size_t, std::string>>& saved_names);

// The text with its small letters in capitals: a to z and the small letters of
// Windows-1252 (á, ñ, ü, š, œ ...); ß and other characters stay.
std::string UpperCaseCoding(const std::string& utf8);

}  // namespace tt
