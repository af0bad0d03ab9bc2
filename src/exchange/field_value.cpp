#include "exchange/field_value.h"

#include <optional>

#include "exchange/number_text.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

std::optional<std::string> Logical(std::string_view value) {
  const std::string v = AllTrim(value);
  if (v.empty() || v == "?") return "";
  if (v.size() != 1) return std::nullopt;
  if (std::string_view("TtYy").find(v[0]) != std::string_view::npos) return "T";
  if (std::string_view("FfNn").find(v[0]) != std::string_view::npos) return "F";
  return std::nullopt;
}

FieldValue Number(const DbfField& field, std::string_view value, bool storing) {
  if (IsBlank(value)) return {};
  const std::optional<std::string> number = CanonicalNumber(value);
  if (!number) return {std::string(value), FieldProblem::kNotANumber};
  if (!storing) return {*number};
  if (IsIntegerField(field) && !IsWholeNumber(*number))
    return {std::string(value), FieldProblem::kNotWhole};
  const std::string rounded = RoundNumber(*number, field.decimals);
  if (!FixedNumber(rounded, field.length, field.decimals))
    return {std::string(value), FieldProblem::kTooWide};
  return {rounded};
}

bool IsDate(std::string_view v) {
  if (v.size() != 8) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool IsIntegerField(const DbfField& f) {
  return ((f.type == 'N' || f.type == 'F') && f.decimals == 0) || f.type == 'I' || f.type == '+';
}

bool IsNumberField(const DbfField& f) {
  return f.type == 'N' || f.type == 'F' || f.type == 'I' || f.type == '+' || f.type == 'O';
}

bool IsWritableField(const DbfField& f) {
  return f.type == 'C' || f.type == 'N' || f.type == 'F' || f.type == 'L' || f.type == 'D';
}

FieldValue StoredValue(const DbfField& field, std::string_view value) {
  if (!IsWritableField(field)) return {std::string(value), FieldProblem::kReadOnly};
  switch (field.type) {
    case 'C':
      return {RTrim(Left(value, field.length))};
    case 'L': {
      const std::optional<std::string> logical = Logical(value);
      if (!logical) return {std::string(value), FieldProblem::kNotLogical};
      return {*logical};
    }
    case 'D': {
      const std::string date = AllTrim(value);
      if (!date.empty() && !IsDate(date)) return {std::string(value), FieldProblem::kNotDate};
      return {date};
    }
    default:
      return Number(field, value, true);
  }
}

FieldValue WantedValue(const DbfField& field, std::string_view value) {
  if (IsNumberField(field)) return Number(field, value, false);
  switch (field.type) {
    case 'C': {
      std::string text = RTrim(value);
      const bool too_long = text.size() > field.length;
      return {std::move(text), FieldProblem::kNone, too_long};
    }
    case 'L': {
      const std::optional<std::string> logical = Logical(value);
      return {logical.value_or(""), FieldProblem::kNone, !logical};
    }
    case 'D':
      return {AllTrim(value)};
    default:
      return {std::string(value)};
  }
}

std::string ProblemText(FieldProblem problem) {
  switch (problem) {
    case FieldProblem::kNone:
      return {};
    case FieldProblem::kNotANumber:
      return "no es un número";
    case FieldProblem::kNotWhole:
      return "no es un número entero";
    case FieldProblem::kTooWide:
      return "no cabe en la anchura del campo";
    case FieldProblem::kNotLogical:
      return "no es un valor lógico (T o F)";
    case FieldProblem::kNotDate:
      return "no es una fecha (AAAAMMDD)";
    case FieldProblem::kReadOnly:
      return "no se puede cambiar: el tipo del campo es de solo lectura";
  }
  return {};
}

}  // namespace tt
