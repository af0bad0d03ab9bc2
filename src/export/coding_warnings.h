// The checks behind the warnings of the course dialog, on the levels and courses
// as typed (UTF-8, before they are cut to the fields' widths and stored in
// Windows-1252): what would make group abbreviations clash, be lost or come out
// in small letters.
#pragma once

#include <string>
#include <vector>

#include "exchange/interlocutor.h"

namespace tt {

// One warning per kind at most, each naming the courses concerned by their keys.
std::vector<CodingWarning> CodingWarnings(const std::vector<CourseRow>& typed);

// The text with its small letters in capitals: a to z and the small letters of
// Windows-1252 (á, ñ, ü, š, œ ...); ß and other characters stay.
std::string UpperCaseCoding(const std::string& utf8);

}  // namespace tt
