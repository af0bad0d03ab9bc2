// Everything the runs need from the person at the screen goes through this one
// interface: the desktop program answers with windows, the batch tool with its
// options, tests with scripted answers. All texts here are UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tt {

enum class DocumentKind { Seneca, Planificacion };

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

class Interlocutor {
 public:
  virtual ~Interlocutor() = default;

  // A plain message with one OK button.
  virtual void Message(const std::string& text) = 0;
  // A plain message that says why the run cannot go on ("No existe archivo").
  // The desktop program shows it as any other message; the batch tool writes it
  // to its error stream.
  virtual void Alert(const std::string& text) { Message(text); }
  // An OK/Cancel question with a caption; true for OK.
  virtual bool Confirm(const std::string& caption, const std::string& text) = 0;
  // A Sí/No question; true for Sí. Front ends without such a box ask it as
  // Confirm, OK standing for Sí.
  virtual bool AskYesNo(const std::string& text) { return Confirm(std::string(), text); }
  // The Sí/No question whether to abandon the export (`question` says why and
  // asks). A front end that knows what abandoning leads to (back to its window,
  // or the program's end) says so with the question.
  virtual bool AskAbandon(const std::string& question) { return AskYesNo(question); }
  // The file dialog for a document; nullopt when the person cancels: the run then
  // ends there, having changed nothing.
  virtual std::optional<std::filesystem::path> ChooseFile(DocumentKind kind) = 0;
  // The busy pointer, on for the working part of a run.
  virtual void Busy(bool on) { (void)on; }
  // One line of progress ("PERIODOS: 1 fila").
  virtual void Progress(const std::string& line) { (void)line; }
  // What the export's two documents hold, said once they are checked and before
  // any dialog ("Encontrado: 45 profesores, ..."), so that a wrong pair of files
  // shows at once. A progress line unless a front end keeps it in view longer.
  virtual void Found(const std::string& line) { Progress(line); }

  // Shows the levels-and-courses dialog once. `repeated` is true when an earlier
  // showing ended with MissingData: the forced-exit button shows at once.
  virtual CourseDialogEnd EditCourses(CourseEditor& editor, bool repeated) = 0;
  // Shows the time-frame dialog once; returns the indices of the selected frames
  // in list order (any number: the run checks the choice and asks again), or
  // nullopt when the person chose to abandon the export.
  virtual std::optional<std::vector<size_t>> ChooseFrames(const std::vector<TimeFrame>& frames) = 0;
};

}  // namespace tt
