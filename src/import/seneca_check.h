// The check of the document for Séneca, made before it is written: what Séneca
// is likely to refuse or misread. Each finding names the teacher and the session;
// nothing is changed. Real conflicts are errors: a teacher in two sessions at
// once, a session without a slot or in a slot that is not one of the school's in
// Séneca, a key that the Séneca document does not list, an employee with two
// teacher groups. Warnings are what the tables give every school by the way they
// are built (an activity without the unit Séneca wants, an activity's key where a
// subject's goes, both grouped by activity) and a group with two subjects at once
// that no assignment marks as a split (NCONEX of ASIGT).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/run_result.h"
#include "exchange/table.h"
#include "import/seneca_catalogue.h"
#include "import/seneca_timetable.h"
#include "import/soluc_lessons.h"
#include "import/timetable_names.h"

namespace tt {

struct SenecaCheckInputs {
  const SenecaTimetable& timetable;  // made from `lessons`
  const SenecaCatalogue& catalogue;
  const TimetableNames& names;
  const SolucLessons& lessons;
  const Table& asignaciones;  // ASIGT, for the splits
};

struct SenecaCheck {
  std::vector<ReviewEntry> findings;  // errors first, each with its count in its text
  std::vector<std::string> notes;     // what could not be checked, and why
  size_t errors = 0;                  // sessions or teachers in error findings
};

SenecaCheck CheckForSeneca(const SenecaCheckInputs& in);

}  // namespace tt
