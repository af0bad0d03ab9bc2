// The batch tool's answers to the runs: files and dialogs come from options.
// Messages and progress go to `out`; alerts and warnings, which say what went
// wrong, to `err`. A dialog whose answer the options cannot give ends the run
// with a RunError that says what to add. A Sí/No question is a warning whose Sí
// goes on: it is written to `err` with the answer, Sí unless `estricto`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "export/export_interlocutor.h"

namespace tt::cli {

struct BatchAnswers {
  std::optional<std::filesystem::path> seneca;
  std::optional<std::filesystem::path> planificacion;
  std::optional<std::filesystem::path> niveles;  // CLAVE;NIVEL;CURSO lines, UTF-8
  // Take the saved course codings over; false leaves them out, to be replaced by
  // this export's once they are confirmed.
  bool recuperar = true;
  std::vector<std::string> marcos;  // chosen frame keys
  bool estricto = false;            // a Sí/No question (a warning) answered No: the run stops
};

class BatchInterlocutor : public ExportInterlocutor {
 public:
  BatchInterlocutor(BatchAnswers answers, std::ostream& out, std::ostream& err);

  void Message(const std::string& text) override;
  void Alert(const std::string& text) override;
  bool Confirm(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::filesystem::path> ChooseFile(DocumentKind kind) override;
  void Progress(const std::string& line) override;
  CourseDialogEnd EditCourses(CourseEditor& editor, bool repeated) override;
  std::optional<std::vector<size_t>> ChooseFrames(const std::vector<TimeFrame>& frames) override;

 private:
  void ApplyLevelsFile(CourseEditor& editor);

  BatchAnswers answers_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace tt::cli
