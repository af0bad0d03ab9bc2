// The rules of the levels-and-courses dialog over CURSOST (this run's table) and
// CURSOST2 (the codings saved from one export to the next, kept directly in the
// working folder: confirmed codings are saved at once, whatever becomes of the
// run). CURSOST2 is the school's only record of its codings: nothing but a
// confirmation ever replaces it. Texts cross this interface in UTF-8 and are
// stored in Windows-1252, cut to the field's width.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/table.h"
#include "export/export_interlocutor.h"

namespace tt {

class CourseTableEditor : public CourseEditor {
 public:
  // `cursos` is CURSOST, open; `saved_folder` is where CURSOST2 lives;
  // `group_courses` the course key of every group the export will name, in
  // document order (GroupCourseKeys).
  CourseTableEditor(Table cursos, std::filesystem::path saved_folder,
                    std::vector<std::string> group_courses = {});

  // Asked once per editor: false again once the codings were recovered or
  // declined, so that a dialog shown again does not recover over what the person
  // changed since.
  bool HasSavedCodings() const override;
  // Copies NIVEL and CURSO from the first CURSOST2 row with the same CLAVE into
  // every course that has one; other courses keep their values. A saved row
  // whose ESTUD is not the course's (keys repeat between schools and years) is
  // recovered all the same and named by an OtherSchool warning.
  void RecoverSavedCodings() override;
  // CURSOST2 stays as it is: ConfirmComplete replaces it with this run's courses
  // alone, and an export left before that does not touch it.
  void DeclineSavedCodings() override;

  size_t RowCount() const override;
  CourseRow Row(size_t index) const override;
  // An index beyond the rows is a RunError.
  void SetNivel(size_t index, const std::string& nivel) override;
  void SetCurso(size_t index, const std::string& curso) override;

  // By the groups step's own rule, over CURSOST as it stands.
  std::vector<std::string> GroupAbbreviations(size_t index) const override;
  // On the values as given to SetNivel and SetCurso, before they were cut and
  // stored: a level cut to the same 5 characters as another is warned of.
  std::vector<CodingWarning> Warnings() const override;
  void UpperCaseCodings() override;

  std::vector<CourseRow> Incomplete() const override;
  // Saves every course into CURSOST2 (created when missing): the first row with
  // the same CLAVE takes its NIVEL, CURSO and ESTUD (the name the codings were
  // confirmed for), a new CLAVE gets a copy of the row. After DeclineSavedCodings
  // the saved rows are replaced by this run's courses.
  bool ConfirmComplete() override;
  // Saves, by the same rule, only the courses given a level or a course number,
  // so that an abandoned export leaves them to recover next time; a blank value
  // does not wipe a saved one. Nothing typed, or saved codings declined, leave
  // CURSOST2 as it is (not even created).
  void KeepTypedCodings();

  // Writes CURSOST; an editor that goes away without it leaves CURSOST as it was.
  // The editor is not used afterwards.
  void Close();

 private:
  void SetField(size_t index, std::string_view field, const std::string& utf8);
  Table OpenOrCreateSaved() const;
  void Save(const std::vector<size_t>& rows, bool blanks_too);

  void ReadTyped();

  Table cursos_;
  std::filesystem::path saved_folder_;
  std::vector<std::string> group_courses_;
  bool saved_answered_ = false;
  bool saved_declined_ = false;
  // Recovered courses whose saved ESTUD differs: row, saved ESTUD (UTF-8).
  std::vector<std::pair<size_t, std::string>> other_school_;
  std::vector<CourseRow> typed_;  // UTF-8, uncut
  mutable std::optional<std::vector<std::vector<std::string>>> abbreviations_;
};

// True when the text is empty once blanks and control characters (codes 0 to 32)
// are removed at both ends.
bool IsMissingCoding(const std::string& text);

}  // namespace tt
