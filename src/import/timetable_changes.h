// What changed in the timetables since the previous document for Séneca: the
// teachers whose regular or non-regular timetable differs, with the sessions
// removed and added, and the teachers who appear or disappear. Teachers are the
// same when their X_EMPLEADO is; a regular session is its day, slot, room, unit,
// subject and activity, a non-regular one its activity and minutes.
#pragma once

#include <string>
#include <vector>

#include "exchange/run_result.h"
#include "import/seneca_timetable.h"
#include "import/timetable_names.h"

namespace tt {

struct TimetableChanges {
  size_t changed = 0, appeared = 0, disappeared = 0;
  std::vector<ReviewEntry> teachers;  // those of the new timetable in order, then the gone
};

// `previous` holds its texts in now.texts.
TimetableChanges CompareTimetables(const std::vector<TeacherTimetable>& previous,
                                   const SenecaTimetable& now, const TimetableNames& names);

}  // namespace tt
