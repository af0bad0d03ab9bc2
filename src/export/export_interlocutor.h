// What the export needs from the person at the screen beyond what every run
// does: the levels-and-courses dialog and the time-frame dialog, and what they
// show. An import needs none of it. All texts here are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exchange/interlocutor.h"

namespace tt {

// One course of CURSOST as the levels-and-courses dialog shows it.
struct CourseRow {
  std::string clave;  // CÓD.SÉNECA, read only
  std::string estud;  // ESTUDIOS, read only
  std::string nivel;  // NIVEL, editable
  std::string curso;  // CURSO, editable
};

// Something in the codings that will go wrong later, found while the person types.
struct CodingWarning {
  enum class Kind {
    SharedLevelStart,  // different levels alike in their first 5 characters
    Unstorable,        // characters the tables cannot store
    LowerCase,         // small letters: UpperCaseCodings() would mend them
    OtherSchool,       // recovered codings saved for a course of another name: most
                       // likely another school's, or another year's
  };
  Kind kind;
  std::string text;          // Spanish, ready to show
  std::vector<size_t> rows;  // the courses concerned
};

// The rules behind the levels-and-courses dialog, implemented by the export core
// over CURSOST and the saved codings CURSOST2. A dialog drives it; edits reach
// CURSOST at once.
class CourseEditor {
 public:
  virtual ~CourseEditor() = default;
  // True when saved codings (CURSOST2) exist: the dialog then asks whether to
  // recover them (RecoverSavedCodings on OK, DeclineSavedCodings on Cancel).
  virtual bool HasSavedCodings() const = 0;
  virtual void RecoverSavedCodings() = 0;
  // Leaves the saved codings out of this export. They stay as they are until
  // new codings are confirmed, which then replace them.
  virtual void DeclineSavedCodings() = 0;

  virtual size_t RowCount() const = 0;
  virtual CourseRow Row(size_t index) const = 0;
  virtual void SetNivel(size_t index, const std::string& nivel) = 0;
  virtual void SetCurso(size_t index, const std::string& curso) = 0;

  // The abbreviations the export will give the groups of the course at `index`
  // with its current level and course, in order (ESO1A, ESO1B ...).
  virtual std::vector<std::string> GroupAbbreviations(size_t index) const = 0;
  // What the current codings will cause later, in the order of the rows.
  virtual std::vector<CodingWarning> Warnings() const = 0;
  // Puts every level and course in capitals.
  virtual void UpperCaseCodings() = 0;

  // Rows whose level or course is empty once blanks and control characters are
  // removed at both ends.
  virtual std::vector<CourseRow> Incomplete() const = 0;
  // The dialog's OK: when every row is complete, saves the codings (creating
  // CURSOST2 when missing) and returns true; otherwise changes nothing and
  // returns false.
  virtual bool ConfirmComplete() = 0;
};

// How one showing of the levels-and-courses dialog ended.
enum class CourseDialogEnd {
  Ok,           // OK with every row complete (codings saved)
  MissingData,  // OK while a row lacked data: "¡Atención! Falta algún Dato" was shown
  ForcedExit,   // "Forzar Salida Sin Terminar Proceso": the export is abandoned
                // and the program ends
  Closed,       // the close box with every course complete: the run goes on
  Abandoned,    // the close box while data was missing, and the person chose to
                // abandon: the export ends, nothing changed
};

// One time frame ("Marco Horario") offered for choice.
struct TimeFrame {
  std::string key;  // as the document writes it (untrimmed)
  std::string name;
  std::string date1;
  std::string date2;
  std::vector<std::string> slots;  // descriptions of its slots, in document order
};

class ExportInterlocutor : public Interlocutor {
 public:
  // Shows the levels-and-courses dialog once. `repeated` is true when an earlier
  // showing ended with MissingData: the forced-exit button shows at once.
  virtual CourseDialogEnd EditCourses(CourseEditor& editor, bool repeated) = 0;
  // Shows the time-frame dialog once; returns the indices of the selected frames
  // in list order (any number: the run checks the choice and asks again), or
  // nullopt when the person chose to abandon the export.
  virtual std::optional<std::vector<size_t>> ChooseFrames(const std::vector<TimeFrame>& frames) = 0;
};

}  // namespace tt
