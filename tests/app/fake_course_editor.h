// A CourseEditor over rows in memory, recording what the dialog asks of it. Its
// group names and warnings come from the core's own rules.
#pragma once

#include <string>
#include <vector>

#include "exchange/cp1252.h"
#include "export/coding_warnings.h"
#include "export/export_interlocutor.h"
#include "export/group_abbreviations.h"

namespace tt::app::testing {

// Keeps the rows in a vector and exposes public counters and an edit log that tests read to see
// which calls the dialog made. The saved codings are a second vector: ConfirmComplete overwrites
// it and RecoverSavedCodings reads it back.
class FakeCourseEditor : public tt::CourseEditor {
 public:
  // `saved` says whether earlier codings are on offer. `saved_rows` holds them and is matched to
  // rows by clave, so it may list rows in any order or leave some out.
  explicit FakeCourseEditor(std::vector<tt::CourseRow> rows, bool saved = false,
                            std::vector<tt::CourseRow> saved_rows = {})
      : rows_(std::move(rows)), saved_(saved), saved_rows_(std::move(saved_rows)) {}

  bool HasSavedCodings() const override { return saved_; }
  // Copies nivel and curso into each row from the first saved row with the same clave; a row with
  // no match keeps its values. Recovering does not clear saved_, so HasSavedCodings stays true
  // afterwards.
  void RecoverSavedCodings() override {
    ++recovered;
    for (tt::CourseRow& row : rows_)
      for (const tt::CourseRow& s : saved_rows_)
        if (s.clave == row.clave) {
          row.nivel = s.nivel;
          row.curso = s.curso;
          break;
        }
  }
  // Only the flag is cleared; saved_rows_ is kept, so a later RecoverSavedCodings would still copy
  // from it.
  void DeclineSavedCodings() override {
    ++declined;
    saved_ = false;
  }
  size_t RowCount() const override { return rows_.size(); }
  // at() throws std::out_of_range for an index at or past RowCount, so a test fails loudly instead
  // of reading past the end.
  tt::CourseRow Row(size_t index) const override { return rows_.at(index); }
  // Each edit is logged as "NIVEL <index>=<value>": setting row 3 to "ESO" logs "NIVEL 3=ESO".
  // Tests compare this log with the edits they expect the dialog to make, in order.
  void SetNivel(size_t index, const std::string& nivel) override {
    rows_.at(index).nivel = nivel;
    edits.push_back("NIVEL " + std::to_string(index) + "=" + nivel);
  }
  void SetCurso(size_t index, const std::string& curso) override {
    rows_.at(index).curso = curso;
    edits.push_back("CURSO " + std::to_string(index) + "=" + curso);
  }
  // A row is missing when either field is Blank. In SampleCourses that gives 6004, with both
  // fields empty, and 6102, with an empty curso.
  std::vector<tt::CourseRow> Incomplete() const override {
    std::vector<tt::CourseRow> missing;
    for (const tt::CourseRow& row : rows_)
      if (Blank(row.nivel) || Blank(row.curso)) missing.push_back(row);
    return missing;
  }
  // While any row is incomplete it refuses and leaves the saved state alone. On success the
  // current rows become the saved codings and HasSavedCodings turns true.
  bool ConfirmComplete() override {
    ++confirm_calls;
    if (!Incomplete().empty()) return false;
    saved_ = true;
    saved_rows_ = rows_;
    return true;
  }

  // Each course has (row % 3) + 1 groups, named in row order.
  std::vector<std::string> GroupAbbreviations(size_t index) const override {
    // A single namer walks every row, not just the requested one, because each name it hands out
    // depends on those it gave before; only names produced at row `index` are kept. For index 2
    // that is three names, after rows 0 and 1 have taken one and two.
    tt::GroupNamer namer;
    std::vector<std::string> names;
    for (size_t row = 0; row < rows_.size(); ++row) {
      for (size_t group = 0; group <= row % 3; ++group) {
        auto name =
            namer.Next(tt::Utf8ToCp1252(rows_[row].nivel), tt::Utf8ToCp1252(rows_[row].curso));
        // When Next yields no name it is skipped, so a course can get fewer names than groups.
        if (name && row == index) names.push_back(tt::Cp1252ToUtf8(*name));
      }
    }
    return names;
  }
  // Warnings come from the current rows, so they follow every SetNivel, SetCurso and
  // UpperCaseCodings.
  std::vector<tt::CodingWarning> Warnings() const override { return tt::CodingWarnings(rows_); }
  void UpperCaseCodings() override {
    ++upper_cased;
    for (tt::CourseRow& row : rows_) {
      row.nivel = tt::UpperCaseCoding(row.nivel);
      row.curso = tt::UpperCaseCoding(row.curso);
    }
  }

  int recovered = 0;
  int upper_cased = 0;
  int declined = 0;
  int confirm_calls = 0;
  std::vector<std::string> edits;

 private:
  // Any byte at or below 32 (space and control characters) counts as blank. The unsigned cast
  // keeps UTF-8 bytes above 127, such as those of "º", from turning negative and so reading as
  // blank.
  static bool Blank(const std::string& s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) > 32) return false;
    return true;
  }
  std::vector<tt::CourseRow> rows_;
  bool saved_;
  std::vector<tt::CourseRow> saved_rows_;
};

// Sample courses as a school's document would give them.
inline std::vector<tt::CourseRow> SampleCourses() {
  return {
      {"6001", "1º de Educación Secundaria Obligatoria", "ESO", "1"},
      {"6002", "2º de Educación Secundaria Obligatoria", "ESO", "2"},
      {"6003", "3º de Educación Secundaria Obligatoria", "ESO", "3"},
      {"6004", "4º de Educación Secundaria Obligatoria", "", ""},
      {"6101", "1º de Bachillerato (Ciencias y Tecnología)", "BCT", "1"},
      {"6102", "2º de Bachillerato (Ciencias y Tecnología)", "BCT", ""},
      {"6111", "1º de Bachillerato (Humanidades y Ciencias Sociales)", "BHC", "1"},
      {"6112", "2º de Bachillerato (Humanidades y Ciencias Sociales)", "BHC", "2"},
      {"7201", "1º F.P.I.G.M. (Gestión Administrativa)", "GAD", "1"},
      {"7202", "2º F.P.I.G.M. (Gestión Administrativa)", "GAD", "2"},
  };
}

inline std::vector<tt::TimeFrame> SampleFrames() {
  return {
      {"1",
       "Jornada de mañana",
       "15/09/2023",
       "21/06/2024",
       {"08:15 - 09:15", "09:15 - 10:15", "10:15 - 11:15", "Recreo", "11:45 - 12:45",
        "12:45 - 13:45", "13:45 - 14:45"}},
      {"2",
       "Jornada de tarde",
       "15/09/2023",
       "21/06/2024",
       {"16:00 - 17:00", "17:00 - 18:00", "18:00 - 19:00", "19:00 - 20:00"}},
      {"3",
       "Horario de invierno (Educación de Adultos)",
       "01/10/2023",
       "31/03/2024",
       {"18:30 - 19:30", "19:30 - 20:30", "20:30 - 21:30"}},
  };
}

}  // namespace tt::app::testing
