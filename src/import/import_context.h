// What the two timetable sections are built from. The run owns all of it; the
// section writers only read the tables and write to the output.
#pragma once

#include "exchange/xml_stream_writer.h"
#include "import/hour_origin.h"
#include "import/import_notes.h"
#include "import/import_tables.h"
#include "import/slot_lookup.h"
#include "import/soluc_lessons.h"

namespace tt {

struct ImportContext {
  XmlStreamWriter& output;
  const ImportTables& tables;
  const SolucLessons& lessons;
  const SlotLookup& slots;
  const HourOrigins* origins;  // null without catalogues (HayCatalogos false)
  SchoolYearDates dates;
  ImportNotes& notes;
};

}  // namespace tt
