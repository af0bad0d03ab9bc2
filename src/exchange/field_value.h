// How a value given by the program is kept in a table field, and which stored
// value a wanted value of a look-up stands for. Values are Windows-1252 text in
// the forms dbf_file.h describes; numbers are compared as the numbers they spell.
#pragma once

#include <string>
#include <string_view>

#include "exchange/dbf_file.h"

namespace tt {

enum class FieldProblem {
  kNone,
  kNotANumber,
  kNotWhole,
  kTooWide,
  kNotLogical,
  kNotDate,
  kReadOnly
};

struct FieldValue {
  std::string text;
  FieldProblem problem = FieldProblem::kNone;
  bool matches_nothing = false;  // look-ups only: no stored value can equal it
};

// N or F without decimals, I and +: their values are whole numbers.
bool IsIntegerField(const DbfField& field);
// Any field whose value is a number.
bool IsNumberField(const DbfField& field);
// C, N, F, L and D: the types a table can be written with.
bool IsWritableField(const DbfField& field);

// The stored form of `value` set into the field: text cut to the width, numbers
// rounded to the declared decimals, logicals as "T"/"F"/"".
FieldValue StoredValue(const DbfField& field, std::string_view value);
// The stored form a wanted value must equal: trailing blanks of text do not
// count, numbers in any decimal spelling.
FieldValue WantedValue(const DbfField& field, std::string_view value);

// The problem as the end of a Spanish sentence ("no es un número").
std::string ProblemText(FieldProblem problem);

}  // namespace tt
