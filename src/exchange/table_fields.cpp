// Field access on the current record of a Table, as text, integer,
// floating-point and truth value; by name, or by a FieldRef found once.
#include <array>
#include <charconv>
#include <cmath>

#include "exchange/field_value.h"
#include "exchange/number_text.h"
#include "exchange/table.h"
#include "exchange/text_helpers.h"

namespace tt {

// While a record is being appended or edited, reads come from the buffer, so a value just set
// reads back before Post.
std::string_view Table::Current(size_t field) const {
  if (state_.cycle != Cycle::Browse) return state_.buffer[field];
  if (Eof()) Fail("La tabla " + name() + " no tiene registro actual", state_.fields[field].name);
  return state_.rows.Value(state_.current, field);
}

void Table::Assign(size_t field, std::string value) {
  const DbfField& f = state_.fields[field];
  // Setting a field needs Append or Edit first; in browse mode it is a RunError.
  if (state_.cycle == Cycle::Browse)
    Fail("No se puede cambiar el campo " + f.name + " de la tabla " + name() +
             ": el registro no está en edición",
         f.name, value);
  // StoredValue turns the value into its stored form, or reports why it cannot be stored.
  FieldValue stored = StoredValue(f, value);
  if (stored.problem != FieldProblem::kNone)
    Fail("El valor del campo " + f.name + " de la tabla " + name() + " " +
             ProblemText(stored.problem),
         f.name, value);
  state_.buffer[field] = std::move(stored.text);
  // The record counts as touched only after a successful set, so a failed set alone does not make
  // StorePending post the record.
  state_.buffer_touched = true;
}

long long Table::IntegerAt(size_t index) const {
  const std::string_view value = Current(index);
  // A blank field reads as 0 rather than failing.
  if (tt::IsBlank(value)) return 0;
  const std::optional<std::string> number = CanonicalNumber(value);
  long long result = 0;
  if (number && IsWholeNumber(*number)) {
    const char* end = number->data() + number->size();
    // The whole text must parse. A value beyond the range of long long makes from_chars report an
    // error, and the read ends in the RunError.
    auto [stop, error] = std::from_chars(number->data(), end, result);
    if (error == std::errc() && stop == end) return result;
  }
  Fail("El valor del campo " + state_.fields[index].name + " de la tabla " + name() +
           " no es un número entero",
       state_.fields[index].name, value);
}

// Works like IntegerAt without the whole-number check: a blank field reads as 0.0, and any text
// that does not fully parse is a RunError.
double Table::FloatAt(size_t index) const {
  const std::string_view value = Current(index);
  if (tt::IsBlank(value)) return 0.0;
  const std::optional<std::string> number = CanonicalNumber(value);
  double result = 0.0;
  if (number) {
    const char* end = number->data() + number->size();
    auto [stop, error] = std::from_chars(number->data(), end, result);
    if (error == std::errc() && stop == end) return result;
  }
  Fail("El valor del campo " + state_.fields[index].name + " de la tabla " + name() +
           " no es un número",
       state_.fields[index].name, value);
}

bool Table::BoolAt(size_t index) const {
  // Letter case and surrounding blanks do not count: " y " reads as true, and "" reads as false.
  const std::string value = UpperAscii(AllTrim(Current(index)));
  if (value == "T" || value == "Y" || value == "TRUE") return true;
  if (value.empty() || value == "F" || value == "N" || value == "FALSE") return false;
  Fail("El valor del campo " + state_.fields[index].name + " de la tabla " + name() +
           " no es un valor lógico (T o F)",
       state_.fields[index].name, value);
}

std::string Table::ValueAtIndex(size_t row, size_t index) const {
  // Unlike GoTo, row RecordCount() is refused here, because there is no row there to read.
  if (row >= state_.rows.size())
    Fail("La tabla " + name() + " no tiene el registro " + std::to_string(row + 1),
         state_.fields[index].name);
  return std::string(state_.rows.Value(row, index));
}

void Table::SetFloatAt(size_t index, double value) {
  const DbfField& f = state_.fields[index];
  // Infinities and NaN have no stored form, so they are refused before any formatting.
  if (!std::isfinite(value))
    Fail("El valor del campo " + f.name + " de la tabla " + name() + " no es un número", f.name);
  // to_chars never follows the C locale, which the desktop program takes from
  // the user: a Spanish desktop would otherwise write "4,0000".
  std::array<char, 700> text;
  char* const first = text.data();
  char* const last = first + text.size();
  std::to_chars_result written{};
  if (!IsNumberField(f)) {
    // A text field gets the shortest fixed text: 2.5 becomes "2.5".
    written = std::to_chars(first, last, value, std::chars_format::fixed);
  } else if (IsIntegerField(f) && value != std::trunc(value)) {
    // For example, 2.5 on an integer field is written as "2.5" so that Assign rejects it, rather
    // than being rounded silently.
    written = std::to_chars(first, last, value);  // refused below as not whole
  } else {
    // Text rounded as the field keeps it, so the value read back is the one stored.
    written =
        std::to_chars(first, last, value, std::chars_format::fixed, static_cast<int>(f.decimals));
  }
  // An error here means the text did not fit in the array.
  if (written.ec != std::errc())
    Fail("El valor del campo " + f.name + " de la tabla " + name() + " no es un número", f.name);
  Assign(index, std::string(text.data(), written.ptr));
}

// Each access comes by name and by FieldRef; FieldIndex checks the table is open.
std::string Table::AsText(std::string_view field) const {
  return std::string(Current(FieldIndex(field)));
}
std::string Table::AsText(FieldRef field) const { return std::string(Current(FieldIndex(field))); }

long long Table::AsInteger(std::string_view field) const { return IntegerAt(FieldIndex(field)); }
long long Table::AsInteger(FieldRef field) const { return IntegerAt(FieldIndex(field)); }

double Table::AsFloat(std::string_view field) const { return FloatAt(FieldIndex(field)); }
double Table::AsFloat(FieldRef field) const { return FloatAt(FieldIndex(field)); }

bool Table::AsBool(std::string_view field) const { return BoolAt(FieldIndex(field)); }
bool Table::AsBool(FieldRef field) const { return BoolAt(FieldIndex(field)); }

bool Table::IsBlank(std::string_view field) const {
  // While a record is being appended or edited, this tests the buffered value, as every read here
  // does.
  return tt::IsBlank(Current(FieldIndex(field)));
}
bool Table::IsBlank(FieldRef field) const { return tt::IsBlank(Current(FieldIndex(field))); }

std::string Table::ValueAt(size_t row, std::string_view field) const {
  return ValueAtIndex(row, FieldIndex(field));
}
std::string Table::ValueAt(size_t row, FieldRef field) const {
  return ValueAtIndex(row, FieldIndex(field));
}

void Table::SetText(std::string_view field, std::string_view value) {
  Assign(FieldIndex(field), std::string(value));
}
void Table::SetText(FieldRef field, std::string_view value) {
  Assign(FieldIndex(field), std::string(value));
}

void Table::SetInteger(std::string_view field, long long value) {
  // The decimal text goes through Assign like any text, so the field's own checks apply.
  Assign(FieldIndex(field), std::to_string(value));
}
void Table::SetInteger(FieldRef field, long long value) {
  Assign(FieldIndex(field), std::to_string(value));
}

void Table::SetFloat(std::string_view field, double value) { SetFloatAt(FieldIndex(field), value); }
void Table::SetFloat(FieldRef field, double value) { SetFloatAt(FieldIndex(field), value); }

void Table::SetBool(std::string_view field, bool value) {
  // A truth value is stored as "T" or "F".
  Assign(FieldIndex(field), value ? "T" : "F");
}
void Table::SetBool(FieldRef field, bool value) { Assign(FieldIndex(field), value ? "T" : "F"); }

}  // namespace tt
