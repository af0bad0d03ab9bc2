// What the two timetable sections are built from. The run owns all of it; the
// section builders only read the tables and add texts to the pool.
#pragma once

#include "import/hour_origin.h"
#include "import/import_notes.h"
#include "import/import_tables.h"
#include "import/slot_lookup.h"
#include "import/soluc_lessons.h"
#include "import/text_pool.h"

namespace tt {

struct ImportContext {
  const ImportTables& tables;
  const SolucLessons& lessons;
  const SlotLookup& slots;
  const HourOrigins* origins;  // null without catalogues (HayCatalogos false)
  SchoolYearDates dates;
  ImportNotes& notes;
  TextPool& texts;
};

}  // namespace tt
