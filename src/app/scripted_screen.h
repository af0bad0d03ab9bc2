// Test hook: answers every box and dialog of the program from a file, so that a
// test can run the real program (for instance embedded in a host window under a
// virtual X server) without anyone at the screen.
//
// It is switched on only by the environment variable TT_RESPUESTAS_PRUEBA, which
// names the answers file; users never set it. The file is UTF-8 text, one entry a
// line, "#" starts a comment line:
//
//   registro: /tmp/registro.txt   where every message, error, question, answer and
//                                 the window's id ("ventana: 0x...") are logged
//   archivo: /ruta/seneca.xml     next answer of a file dialog; "cancelar" cancels
//   confirmar: si                 next answer of an OK/Cancel or Sí/No question
//                                 ("si"/"no")
//   cursos: aceptar               next end of the course dialog: "aceptar" (OK, with
//                                 the editor's completeness check), "forzar" (forced
//                                 exit) or "cerrar" (close box)
//   marcos: 0 1                   next choice of the time-frame dialog (indices);
//                                 "abandonar" closes it with nothing chosen, and
//                                 the question whether to abandon follows
//
// Each kind of answer is a queue read in order. When a queue is empty: file dialogs
// are cancelled, OK/Cancel questions answered "no", the Sí/No question whether to
// abandon the export "si", the course dialog closed, and the first time frame
// chosen, so a run can never loop for ever. Messages are answered OK.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/screen.h"

namespace tt::app {

inline constexpr const char* kAnswersVariable = "TT_RESPUESTAS_PRUEBA";

class ScriptedScreen : public Screen {
 public:
  // Reads the answers file; a file that cannot be read gives no answers at all.
  explicit ScriptedScreen(const std::filesystem::path& answers);
  // The hook when the environment variable is set, nullptr otherwise.
  static std::unique_ptr<ScriptedScreen> FromEnvironment();

  void Message(const std::string& text) override;
  bool Confirm(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::filesystem::path> ChooseFile(tt::DocumentKind kind) override;
  void Busy(bool on) override;
  void Progress(const std::string& line) override;
  tt::CourseDialogEnd EditCourses(tt::CourseEditor& editor, bool repeated) override;
  std::optional<std::vector<size_t>> ChooseFrames(
      const std::vector<tt::TimeFrame>& frames) override;
  void Error(const std::string& text) override;
  bool Finished(const std::string& text, const tt::RunResult& result, bool offer_restore) override;
  bool IsBusy() const override { return busy_depth_ > 0; }

  // Appends "kind: text" to the log (line breaks written as \n).
  void Log(const std::string& kind, const std::string& text) const;

 private:
  std::string Next(std::deque<std::string>& queue);

  std::filesystem::path log_;
  std::deque<std::string> files_, confirms_, courses_, frames_;
  int busy_depth_ = 0;
};

}  // namespace tt::app
