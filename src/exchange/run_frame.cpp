#include "exchange/run_frame.h"

#include "exchange/path_text.h"

namespace tt {

namespace {

// Why `chosen` is no document to read; empty when it is one. A path shown on a
// line of its own tells a person which of the two documents it was.
std::string NotADocument(const std::filesystem::path& chosen) {
  if (chosen.empty()) return kNoExisteArchivo;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(chosen, ec);
  if (std::filesystem::is_regular_file(status)) return {};
  if (std::filesystem::is_directory(status))
    return "Es una carpeta, no un archivo:\n" + PathText(chosen);
  if (std::filesystem::exists(status)) return "No es un archivo normal:\n" + PathText(chosen);
  return std::string(kNoExisteArchivo) + "\n" + PathText(chosen);
}

}  // namespace

RunOutcome ChooseExistingFile(Interlocutor& person, DocumentKind kind,
                              std::filesystem::path& chosen) {
  std::optional<std::filesystem::path> file = person.ChooseFile(kind);
  if (!file) {
    person.Progress(kind == DocumentKind::Seneca ? kCanceladoSeneca : kCanceladoPlanificacion);
    return RunOutcome::Cancelled;
  }
  chosen = *file;
  const std::string problem = NotADocument(chosen);
  if (problem.empty()) return RunOutcome::Completed;
  person.Alert(problem);
  return RunOutcome::FileMissing;
}

}  // namespace tt
