// What the import passes over or cannot translate, for the run's summary. A
// lesson is noted once per kind, even when two teachers share its abbreviation
// and it is written twice.
#pragma once

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/table.h"
#include "import/soluc_lessons.h"

namespace tt {

class ImportNotes {
 public:
  explicit ImportNotes(Diagnostics& diagnostics) : diagnostics_(&diagnostics) {}

  // Lessons without a day, and placed lessons whose PROF is the ABREV of no
  // teacher of `profesores`: neither reaches the document.
  void NoteLessonsLeftOut(const Table& profesores, const SolucLessons& lessons);
  // A written lesson whose day, slot and frame are not in DIASHORAST.
  void NoteSlotMissing(std::string_view section, const Lesson& lesson);
  // A lesson with an hour origin whose authorisation could not be looked for;
  // `problem` says why (UTF-8).
  void NoteOriginUnresolved(const Lesson& lesson, std::string_view problem);

 private:
  bool FirstTime(int kind, long record);
  Diagnostics* diagnostics_;
  std::set<std::pair<int, long>> noted_;
};

}  // namespace tt
