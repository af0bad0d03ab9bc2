/*
 * Edits the level and course codings of a course table and keeps them in a saved table of the
 * Cursos2 layout in another folder, from which RecoverSavedCodings copies them back by course key.
 * typed_ mirrors the rows in UTF-8; it is reread after recovery and updated field by field by
 * SetField, and every change drops the cached group abbreviations. Recovery is offered until it is
 * accepted or declined. A declined saved table stays untouched until ConfirmComplete replaces it,
 * and KeepTypedCodings saves nothing while it is declined.
 */
#include "export/course_editor.h"

#include <optional>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/coding_warnings.h"
#include "export/group_abbreviations.h"

namespace tt {
namespace {

constexpr std::string_view kFields[] = {CURSOST::ABREV, CURSOST::TURNO, CURSOST::NIVEL,
                                        CURSOST::CURSO, CURSOST::CLAVE, CURSOST::ESTUD};

}  // namespace

// Missing means no byte above space, so an empty string and one of spaces or control characters
// both count.
bool IsMissingCoding(const std::string& text) {
  for (unsigned char c : text) {
    if (c > ' ') return false;
  }
  return true;
}

CourseTableEditor::CourseTableEditor(Table cursos, std::filesystem::path saved_folder,
                                     std::vector<std::string> group_courses)
    : cursos_(std::move(cursos)),
      saved_folder_(std::move(saved_folder)),
      group_courses_(std::move(group_courses)) {
  // typed_ must match the table before Warnings or UpperCaseCodings is called.
  ReadTyped();
}

void CourseTableEditor::ReadTyped() {
  typed_.clear();
  for (size_t row = 0; row < RowCount(); ++row) typed_.push_back(Row(row));
  abbreviations_.reset();
}

bool CourseTableEditor::HasSavedCodings() const {
  // Stops offering once recovery was accepted or declined, even if the file is still there.
  return !saved_answered_ && FindTableFile(saved_folder_, layouts::Cursos2().name).has_value();
}

void CourseTableEditor::RecoverSavedCodings() {
  saved_answered_ = true;
  other_school_.clear();
  std::optional<std::filesystem::path> file = FindTableFile(saved_folder_, layouts::Cursos2().name);
  if (!file) return;
  Table saved = Table::Open(*file);
  // Each course takes its level and course from the first saved row with the same CLAVE; courses
  // with no match keep their values.
  for (size_t row = 0; row < cursos_.RecordCount(); ++row) {
    const std::optional<size_t> match =
        saved.FindFirst(CURSOST2::CLAVE, {cursos_.ValueAt(row, CURSOST::CLAVE)});
    if (!match) continue;
    cursos_.GoTo(row);
    cursos_.Edit();
    cursos_.SetText(CURSOST::NIVEL, saved.ValueAt(*match, CURSOST2::NIVEL));
    cursos_.SetText(CURSOST::CURSO, saved.ValueAt(*match, CURSOST2::CURSO));
    cursos_.Post();
    // A saved row without a name says nothing either way.
    const std::string saved_name = AllTrim(saved.ValueAt(*match, CURSOST2::ESTUD));
    // Names are compared trimmed; a different name lists the row for the other-school warning,
    // with the saved name in UTF-8.
    if (!IsBlank(saved_name) && saved_name != AllTrim(cursos_.ValueAt(row, CURSOST::ESTUD)))
      other_school_.emplace_back(row, Cp1252ToUtf8(saved_name));
  }
  saved.Close();
  // The table changed behind typed_, so it is reread and the abbreviation cache is dropped.
  ReadTyped();
}

void CourseTableEditor::DeclineSavedCodings() {
  saved_answered_ = true;
  saved_declined_ = true;
}

size_t CourseTableEditor::RowCount() const { return cursos_.RecordCount(); }

CourseRow CourseTableEditor::Row(size_t index) const {
  if (index >= RowCount()) {
    // The error shows the row counted from one.
    throw RunError(
        "No existe ese curso en la tabla de cursos",
        {PathText(cursos_.path()), layouts::Cursos().name, static_cast<long>(index) + 1});
  }
  return {Cp1252ToUtf8(cursos_.ValueAt(index, CURSOST::CLAVE)),
          Cp1252ToUtf8(cursos_.ValueAt(index, CURSOST::ESTUD)),
          Cp1252ToUtf8(cursos_.ValueAt(index, CURSOST::NIVEL)),
          Cp1252ToUtf8(cursos_.ValueAt(index, CURSOST::CURSO))};
}

void CourseTableEditor::SetNivel(size_t index, const std::string& nivel) {
  SetField(index, CURSOST::NIVEL, nivel);
}

void CourseTableEditor::SetCurso(size_t index, const std::string& curso) {
  SetField(index, CURSOST::CURSO, curso);
}

void CourseTableEditor::SetField(size_t index, std::string_view field, const std::string& utf8) {
  if (index >= RowCount()) {
    throw RunError("No existe ese curso en la tabla de cursos",
                   {PathText(cursos_.path()), layouts::Cursos().name, static_cast<long>(index) + 1,
                    std::string(field), utf8});
  }
  cursos_.GoTo(index);
  cursos_.Edit();
  cursos_.SetText(field, Utf8ToCp1252(utf8));
  cursos_.Post();
  (field == CURSOST::NIVEL ? typed_[index].nivel : typed_[index].curso) = utf8;
  abbreviations_.reset();
}

std::vector<std::string> CourseTableEditor::GroupAbbreviations(size_t index) const {
  // Planned on first use from the stored table and kept until the next edit; an index past the
  // plan gives no names.
  if (!abbreviations_) abbreviations_ = PlanGroupAbbreviations(cursos_, group_courses_);
  std::vector<std::string> names;
  if (index < abbreviations_->size()) {
    for (const std::string& name : (*abbreviations_)[index]) names.push_back(Cp1252ToUtf8(name));
  }
  return names;
}

std::vector<CodingWarning> CourseTableEditor::Warnings() const {
  std::vector<CodingWarning> warnings = CodingWarnings(typed_);
  if (!other_school_.empty()) warnings.push_back(OtherSchoolWarning(typed_, other_school_));
  return warnings;
}

void CourseTableEditor::UpperCaseCodings() {
  for (size_t row = 0; row < typed_.size(); ++row) {
    // A copy, since SetNivel rewrites typed_[row] before the course is checked.
    const CourseRow typed = typed_[row];
    if (UpperCaseCoding(typed.nivel) != typed.nivel) SetNivel(row, UpperCaseCoding(typed.nivel));
    if (UpperCaseCoding(typed.curso) != typed.curso) SetCurso(row, UpperCaseCoding(typed.curso));
  }
}

std::vector<CourseRow> CourseTableEditor::Incomplete() const {
  std::vector<CourseRow> missing;
  for (size_t row = 0; row < RowCount(); ++row) {
    // Checks the stored Windows-1252 values, not typed_.
    if (IsMissingCoding(cursos_.ValueAt(row, CURSOST::NIVEL)) ||
        IsMissingCoding(cursos_.ValueAt(row, CURSOST::CURSO))) {
      missing.push_back(Row(row));
    }
  }
  return missing;
}

Table CourseTableEditor::OpenOrCreateSaved() const {
  if (std::optional<std::filesystem::path> file =
          FindTableFile(saved_folder_, layouts::Cursos2().name)) {
    return Table::Open(*file);
  }
  return Table::Create(saved_folder_, layouts::Cursos2());
}

bool CourseTableEditor::ConfirmComplete() {
  if (!Incomplete().empty()) return false;
  std::vector<size_t> rows(RowCount());
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
  // The codings the person chose not to recover give way to the confirmed ones
  // only now; until this moment they were the school's to come back to.
  if (saved_declined_) {
    DeleteTableFiles(saved_folder_, layouts::Cursos2().name);
    saved_declined_ = false;
  }
  // Incomplete was empty, so no row has a blank coding, even though blanks may be written here.
  Save(rows, /*blanks_too=*/true);
  return true;
}

void CourseTableEditor::KeepTypedCodings() {
  // Mixed into codings the person refused, what was typed would make a set no
  // one chose; the refused ones stay whole for the next export instead.
  if (saved_declined_) return;
  std::vector<size_t> typed;
  for (size_t row = 0; row < RowCount(); ++row) {
    // A row is saved if either coding was typed; Save then writes only its non-blank ones over an
    // existing match.
    if (!IsMissingCoding(cursos_.ValueAt(row, CURSOST::NIVEL)) ||
        !IsMissingCoding(cursos_.ValueAt(row, CURSOST::CURSO))) {
      typed.push_back(row);
    }
  }
  if (!typed.empty()) Save(typed, /*blanks_too=*/false);
}

void CourseTableEditor::Save(const std::vector<size_t>& rows, bool blanks_too) {
  Table saved = OpenOrCreateSaved();
  for (size_t row : rows) {
    const std::optional<size_t> match =
        saved.FindFirst(CURSOST2::CLAVE, {cursos_.ValueAt(row, CURSOST::CLAVE)});
    // A course already saved keeps any coding left out (a blank when blanks_too is false) and gets
    // its study name renewed; a new course is appended with all six fields.
    if (match) {
      saved.GoTo(*match);
      saved.Edit();
      for (std::string_view field : {CURSOST::NIVEL, CURSOST::CURSO}) {
        const std::string value = cursos_.ValueAt(row, field);
        if (blanks_too || !IsMissingCoding(value)) saved.SetText(field, value);
      }
      // The next recovery compares with the name these codings were given for.
      saved.SetText(CURSOST2::ESTUD, cursos_.ValueAt(row, CURSOST::ESTUD));
    } else {
      saved.Append();
      for (std::string_view field : kFields) saved.SetText(field, cursos_.ValueAt(row, field));
    }
    saved.Post();
  }
  saved.Close();
}

void CourseTableEditor::Close() { cursos_.Close(); }

}  // namespace tt
