/*
 * Turns lessons that are dropped, or not fully translated, into diagnostics grouped by message.
 * NoteLessonsLeftOut runs once over every lesson. The other two are called for each lesson as it
 * is written, and they are deduplicated through `noted_` by kind and SOLUC record.
 */
#include "import/import_notes.h"

#include <string>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "import/output_records.h"

namespace tt {
namespace {

enum Kind { kSlotMissing, kOriginUnresolved };

std::string Describe(const Lesson& l) {
  return "registro " + std::to_string(l.record) + " (PROF " + Cp1252ToUtf8(l.prof) + ", ASIG " +
         Cp1252ToUtf8(l.asig) + ")";
}

}  // namespace

void ImportNotes::NoteLessonsLeftOut(const Table& profesores, const SolucLessons& lessons) {
  // A lesson is claimed when the ABREV of at least one PROFT row leads to it. Being claimed
  // several times does no harm.
  std::vector<bool> claimed(lessons.all().size(), false);
  for (size_t row = 0; row < profesores.RecordCount(); ++row) {
    for (size_t i : lessons.RowsOf(profesores.ValueAt(row, PROFT::ABREV))) claimed[i] = true;
  }
  for (size_t i = 0; i < lessons.all().size(); ++i) {
    const Lesson& l = lessons.all()[i];
    // The day is tested first, so a lesson without a day is reported only for that reason, even
    // when no teacher claims it.
    if (!l.placed()) {
      diagnostics_->Add(layouts::Soluc().name, "actividades sin día (DIA 0), no se incluyen",
                        Describe(l));
    } else if (!claimed[i]) {
      diagnostics_->Add(layouts::Soluc().name,
                        "actividades de profesores que no están en PROFT, no se incluyen",
                        Describe(l));
    }
  }
}

void ImportNotes::NoteSlotMissing(std::string_view section, const Lesson& l) {
  // A lesson written under two teachers who share an abbreviation is still reported only once.
  if (!FirstTime(kSlotMissing, l.record)) return;
  diagnostics_->Add(std::string(section),
                    "actividades cuyo tramo no está en DIASHORAST (día y tramo vacíos)",
                    Describe(l) + " DIA " + std::to_string(l.dia) + ", HORA " +
                        std::to_string(l.hora) + ", MARCO \"" + Cp1252ToUtf8(l.marco) + "\"");
}

void ImportNotes::NoteOriginUnresolved(const Lesson& l, std::string_view problem) {
  if (!FirstTime(kOriginUnresolved, l.record)) return;
  diagnostics_->Add(
      std::string(output::HORARIOS_REGULARES::kName),
      "actividades con origen de horas sin autorización posible "
      "(X_ORIHORACTETP en blanco)",
      Describe(l) + " CCONCIERTO " + Cp1252ToUtf8(l.cconcierto) + ": " + std::string(problem));
}

// set::insert returns false in `second` when the pair is already present.
bool ImportNotes::FirstTime(int kind, long record) { return noted_.insert({kind, record}).second; }

}  // namespace tt
