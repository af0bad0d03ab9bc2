/*
 * Reads every row of SOLUC into Lesson values in one pass. Fields are matched by name ignoring
 * case and resolved before any row is read, so a missing field stops the import before any lesson
 * exists. Each row's day, and the slot of a placed lesson, are parsed as whole numbers, with a
 * RunError naming the record and field on bad input. Lessons keep SOLUC's stored order, and the
 * PROF field name is kept so that RowsOf can use the table's index.
 */
#include "import/soluc_lessons.h"

#include <optional>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// A field of SOLUC: its name as the file spells it, found once for every row.
struct Field {
  std::string name;
  FieldRef ref;
};

// The first field whose name matches ignoring case wins. The name is returned as the file spells
// it ("Prof" for PROF), so later reads and messages use the file's own spelling.
Field FieldName(const Table& soluc, std::string_view wanted) {
  for (const DbfField& field : soluc.fields()) {
    if (EqualsIgnoreCase(field.name, wanted)) return {field.name, soluc.Field(field.name)};
  }
  throw RunError(
      "A la tabla SOLUC le falta el campo " + std::string(wanted) + ", que la importación necesita",
      {PathText(soluc.path()), layouts::Soluc().name, -1, std::string(wanted), {}});
}

struct Fields {
  Field prof, dia, hora, marco, asig, tarea, codgrupo, aula;
  std::optional<Field> cconcierto;
};

// CCONCIERTO is resolved, and so required, only when needs_origin; otherwise the optional stays
// empty and no row reads it.
Fields ResolveFields(const Table& soluc, bool needs_origin) {
  Fields f;
  f.prof = FieldName(soluc, SOLUC::PROF);
  f.dia = FieldName(soluc, SOLUC::DIA);
  f.hora = FieldName(soluc, SOLUC::HORA);
  f.marco = FieldName(soluc, SOLUC::MARCO);
  f.asig = FieldName(soluc, SOLUC::ASIG);
  f.tarea = FieldName(soluc, SOLUC::TAREA);
  f.codgrupo = FieldName(soluc, SOLUC::CODGRUPO);
  f.aula = FieldName(soluc, SOLUC::AULA);
  if (needs_origin) f.cconcierto = FieldName(soluc, SOLUC::CCONCIERTO);
  return f;
}

// Marked noreturn, so the callers' `*value` after the check has no path where the optional is
// empty.
[[noreturn]] void BadNumber(const Table& soluc, const std::string& message, long record,
                            std::string_view field, std::string_view value) {
  throw RunError(message, {PathText(soluc.path()), layouts::Soluc().name, record,
                           std::string(field), Cp1252ToUtf8(value)});
}

// A blank DIA reads as 0, the same as a stored 0, and marks the lesson as unplaced. "3" gives 3,
// while "x" throws.
long long ReadDia(const Table& soluc, size_t row, const Field& field) {
  const std::string text = soluc.ValueAt(row, field.ref);
  if (IsBlank(text)) return 0;
  std::optional<long long> value = WholeNumber(text);
  if (!value) {
    BadNumber(soluc, "El día (DIA) de una actividad de SOLUC no es un número entero",
              static_cast<long>(row + 1), field.name, text);
  }
  return *value;
}

// Called only for placed lessons, which is why a blank HORA is an error here instead of 0.
long long ReadHora(const Table& soluc, size_t row, const Field& field) {
  const std::string text = soluc.ValueAt(row, field.ref);
  if (IsBlank(text)) {
    BadNumber(soluc, "Una actividad de SOLUC con día no tiene hora (HORA vacía)",
              static_cast<long>(row + 1), field.name, text);
  }
  std::optional<long long> value = WholeNumber(text);
  if (!value) {
    BadNumber(soluc, "La hora (HORA) de una actividad de SOLUC no es un número entero",
              static_cast<long>(row + 1), field.name, text);
  }
  return *value;
}

}  // namespace

SolucLessons SolucLessons::Read(const Table& soluc, bool needs_origin) {
  const Fields f = ResolveFields(soluc, needs_origin);
  SolucLessons result(soluc, f.prof.name);
  result.lessons_.reserve(soluc.RecordCount());
  for (size_t row = 0; row < soluc.RecordCount(); ++row) {
    Lesson l;
    l.record = static_cast<long>(row + 1);
    l.prof = soluc.ValueAt(row, f.prof.ref);
    l.dia = ReadDia(soluc, row, f.dia);
    // An unplaced lesson keeps hora 0 and its HORA is never read, so a blank or bad HORA on such a
    // row passes.
    if (l.placed()) l.hora = ReadHora(soluc, row, f.hora);
    // Only the first character is kept, so "M1" becomes "M".
    l.marco = Left(soluc.ValueAt(row, f.marco.ref), 1);
    l.asig = soluc.ValueAt(row, f.asig.ref);
    l.tarea = soluc.ValueAt(row, f.tarea.ref);
    l.codgrupo = soluc.ValueAt(row, f.codgrupo.ref);
    l.aula = soluc.ValueAt(row, f.aula.ref);
    if (f.cconcierto) l.cconcierto = soluc.ValueAt(row, f.cconcierto->ref);
    result.lessons_.push_back(std::move(l));
  }
  return result;
}

// Positions from the table's index match all() because lessons_ holds one Lesson per row, in the
// same order.
const RowList& SolucLessons::RowsOf(std::string_view abrev) const {
  return soluc_->RowsWhere(prof_field_, {std::string(abrev)});
}

}  // namespace tt
