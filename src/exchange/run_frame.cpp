#include "exchange/run_frame.h"

namespace tt {

RunOutcome ChooseExistingFile(Interlocutor& person, DocumentKind kind,
                              std::filesystem::path& chosen) {
  std::optional<std::filesystem::path> file = person.ChooseFile(kind);
  if (!file) {
    person.Progress(kind == DocumentKind::Seneca ? kCanceladoSeneca : kCanceladoPlanificacion);
    return RunOutcome::Cancelled;
  }
  chosen = *file;
  std::error_code ec;
  if (!chosen.empty() && std::filesystem::is_regular_file(chosen, ec)) return RunOutcome::Completed;
  person.Alert(kNoExisteArchivo);
  return RunOutcome::FileMissing;
}

}  // namespace tt
