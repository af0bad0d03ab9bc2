// Builds an invented school of any size for benchmarks and tests.
#pragma once

#include <cstddef>

#include "schoolgen/school.h"

namespace tt::schoolgen {

constexpr double kMaxScale = 100.0;

// A school `scale` times a large one: at scale 1, 60 groups and 160 teachers who
// together hold about 4,000 weekly lessons. Groups and teachers grow in proportion
// (at least one of each); a course never has more than 26 groups, further ones go
// to another offer of the same studies. The same scale always gives the same
// school. A scale outside (0, kMaxScale] throws std::invalid_argument.
//
// Like a real one, the school has: teachers with the same initials, subjects that
// several courses share, courses without groups, a few teachers on leave (in
// Séneca, without a planning section), a few newcomers (in the planning, unknown to
// Séneca) whose assignments stay without a teacher, second teachers in the same
// group and subject, tutoring and non-regular activities, and hour origins with and
// without an authorisation.
School BuildSchool(double scale);

// Weekly sessions of all planning duties of the teachers Séneca knows: what a
// timetable of the school places.
size_t WeeklyLessons(const School& school);

}  // namespace tt::schoolgen
