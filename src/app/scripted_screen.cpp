/*
 * Answers every question of a run from queues that the constructor fills once from an answers
 * file, and appends each message, question with its answer, frame choice and end of run to the log
 * file that file names. Each dialog method takes its next answer with Next, which gives an empty
 * string once its queue is used up, and each method turns that empty answer into its own default.
 * Busy only counts how deeply it is nested, for IsBusy, and no window is ever shown.
 */
#include "app/scripted_screen.h"

#include <QString>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

#include "app/course_texts.h"
#include "exchange/path_text.h"
#include "exchange/run_messages.h"

namespace tt::app {
namespace {

// Strips spaces, tabs, CR and LF at both ends, so " si\r" becomes "si"; an all-blank line gives an
// empty string.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Keeps each log entry on one line: LF becomes the two characters backslash and n, and CR is
// dropped, so "a\r\nb" is logged as a\nb.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

}  // namespace

ScriptedScreen::ScriptedScreen(const std::filesystem::path& answers) {
  std::ifstream in(answers);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    // The line is trimmed first, so an indented "#" still marks a comment; blank lines are
    // skipped.
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    // The split is at the first colon only, so "archivo: C:\datos\x.xml" keeps its drive letter in
    // the value; a line with no colon is ignored.
    if (colon == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    // Unknown keys are ignored; a second "registro" line replaces the first, while the other keys
    // add to their queues in file order.
    if (key == "registro")
      log_ = tt::PathFromText(value);
    else if (key == "archivo")
      files_.push_back(value);
    else if (key == "confirmar")
      confirms_.push_back(value);
    else if (key == "cursos")
      courses_.push_back(value);
    else if (key == "marcos")
      frames_.push_back(value);
  }
}

std::unique_ptr<ScriptedScreen> ScriptedScreen::FromEnvironment() {
  // Qt reads the variable as Unicode on every system.
  const QString answers = qEnvironmentVariable(kAnswersVariable);
  // An unset or empty variable leaves the hook off.
  if (answers.isEmpty()) return nullptr;
  return std::make_unique<ScriptedScreen>(std::filesystem::path(answers.toStdU16String()));
}

void ScriptedScreen::Log(const std::string& kind, const std::string& text) const {
  // With no "registro" line nothing is logged; the file is opened in append mode for each entry,
  // so the entries already there are kept.
  if (log_.empty()) return;
  std::ofstream out(log_, std::ios::app);
  out << kind << ": " << OneLine(text) << "\n";
}

// An empty string stands for "no answer left"; each caller gives it its own default.
std::string ScriptedScreen::Next(std::deque<std::string>& queue) {
  if (queue.empty()) return {};
  std::string answer = queue.front();
  queue.pop_front();
  return answer;
}

void ScriptedScreen::Message(const std::string& text) { Log("mensaje", text); }

bool ScriptedScreen::Confirm(const std::string& caption, const std::string& text) {
  // Only exactly "si" counts as yes, so a used-up queue answers no.
  const bool yes = Next(confirms_) == "si";
  Log("pregunta", caption + " | " + text + " -> " + (yes ? "si" : "no"));
  return yes;
}

bool ScriptedScreen::AskYesNo(const std::string& text) {
  // Anything but exactly "no" counts as yes, so a used-up queue goes on; it shares the confirmar
  // queue with Confirm.
  const bool yes = Next(confirms_) != "no";
  Log("pregunta", text + " -> " + (yes ? "si" : "no"));
  return yes;
}

std::optional<std::filesystem::path> ScriptedScreen::ChooseFile(tt::DocumentKind kind) {
  const std::string answer = Next(files_);
  const char* which = kind == tt::DocumentKind::Seneca ? "SENECA" : "PLANIFICACION";
  Log("archivo", std::string(which) + " -> " + (answer.empty() ? "cancelar" : answer));
  // Both an empty answer and "cancelar" cancel; any other text becomes the path.
  if (answer.empty() || answer == "cancelar") return std::nullopt;
  return tt::PathFromText(answer);
}

// Busy(false) with the depth already at zero leaves it at zero, so an unmatched call cannot make
// IsBusy wrong for the next run.
void ScriptedScreen::Busy(bool on) {
  if (on)
    ++busy_depth_;
  else if (busy_depth_ > 0)
    --busy_depth_;
}

void ScriptedScreen::Progress(const std::string& line) { Log("progreso", line); }

tt::CourseDialogEnd ScriptedScreen::EditCourses(tt::CourseEditor& editor, bool repeated) {
  // The question about saved codings takes a confirmar answer before the course answer is read, so
  // answer files must list them in that order; with no answer left it is declined.
  if (editor.HasSavedCodings()) {
    if (Confirm(kRecoveryCaption, kRecoveryText))
      editor.RecoverSavedCodings();
    else
      editor.DeclineSavedCodings();
  }
  const std::string answer = Next(courses_);
  Log("cursos", (repeated ? "repetido -> " : "-> ") + (answer.empty() ? "cerrar" : answer));
  // Any answer other than "forzar" or "aceptar", including an empty queue or "cerrar", ends as
  // Closed.
  if (answer == "forzar") return tt::CourseDialogEnd::ForcedExit;
  if (answer == "aceptar") {
    if (editor.ConfirmComplete()) return tt::CourseDialogEnd::Ok;
    Message(kFaltaAlgunDato);
    return tt::CourseDialogEnd::MissingData;
  }
  return tt::CourseDialogEnd::Closed;
}

std::optional<std::vector<size_t>> ScriptedScreen::ChooseFrames(
    const std::vector<tt::TimeFrame>& frames) {
  std::vector<size_t> chosen;
  // This tests the queue as it is now, so once every marcos answer is used up the first frame is
  // chosen, and none when there are no frames.
  if (frames_.empty()) {
    if (!frames.empty()) chosen.push_back(0);
  } else {
    const std::string answer = Next(frames_);
    if (answer == "abandonar") {
      Log("marcos", "abandonar");
      // When AskAbandon gives false, parsing "abandonar" reads no index and an empty choice is
      // returned.
      if (AskAbandon(tt::kSinMarcoAbandonar)) return std::nullopt;
    }
    std::istringstream in(answer);
    // Classic locale so the numbers parse the same whatever the global locale is; reading stops at
    // the first word that is not a number, so "0 x 1" gives {0}.
    in.imbue(std::locale::classic());
    size_t index;
    while (in >> index) chosen.push_back(index);
  }
  std::string text;
  for (size_t i : chosen) text += (text.empty() ? "" : " ") + std::to_string(i);
  Log("marcos", text);
  return chosen;
}

void ScriptedScreen::Error(const std::string& text) { Log("error", text); }

// Logs the final text, the diagnostics summary only when it is not empty, and the report path or
// "sin archivo"; the restore offer is never taken.
bool ScriptedScreen::Finished(const std::string& text, const tt::RunResult& result, bool) {
  Log("final", text);
  const std::string details = result.diagnostics.Summary();
  if (!details.empty()) Log("detalles", details);
  Log("informe", result.report_file.empty() ? "sin archivo" : tt::PathText(result.report_file));
  return false;
}

}  // namespace tt::app
