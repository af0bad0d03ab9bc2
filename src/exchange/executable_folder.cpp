#include "exchange/executable_folder.h"

#include <cstdlib>
#include <system_error>

#include "exchange/platform/system.h"

namespace tt {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
  const fs::path program = platform::RunningProgram();
  if (!program.empty()) return program.parent_path();
  std::error_code ec;
  return fs::current_path(ec);
}

std::vector<fs::path> ProgramDataFolders(const fs::path& program_folder) {
  if (platform::kWindows) return {program_folder};
  return {program_folder, (program_folder / ".." / "share" / "transtesmora").lexically_normal()};
}

fs::path FindProgramData(const fs::path& program_folder, const fs::path& name) {
  std::error_code ec;
  for (const fs::path& folder : ProgramDataFolders(program_folder))
    if (fs::exists(folder / name, ec)) return folder / name;
  return program_folder / name;
}

fs::path ResultFolder(const fs::path& program_folder) {
  if (platform::kWindows || platform::MayWriteIn(program_folder)) return program_folder;
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return fs::path(config) / "transtesmora";
  return platform::HomeFolder() / ".config" / "transtesmora";
}

}  // namespace tt
