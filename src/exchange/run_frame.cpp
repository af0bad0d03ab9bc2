#include "exchange/run_frame.h"

namespace tt {

bool ChooseExistingFile(Interlocutor& person, DocumentKind kind, std::filesystem::path& chosen) {
  if (std::optional<std::filesystem::path> file = person.ChooseFile(kind)) chosen = *file;
  std::error_code ec;
  if (!chosen.empty() && std::filesystem::is_regular_file(chosen, ec)) return true;
  person.Alert(kNoExisteArchivo);
  return false;
}

}  // namespace tt
