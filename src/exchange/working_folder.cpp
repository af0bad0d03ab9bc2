/*
 * Locates and checks the working folder and builds the text that reports it busy.
 * RefuseLockFileHeld polls for other holders of the lock file and gives up only when they persist.
 */
#include "exchange/working_folder.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "exchange/error.h"
#include "exchange/file_holders.h"
#include "exchange/path_text.h"
#include "exchange/platform/system.h"

namespace tt {

namespace fs = std::filesystem;

std::string FolderBusyText(const fs::path& folder) {
  return "La carpeta de trabajo " + PathText(folder) +
         " está en uso por otra exportación o importación";
}

void RefuseLockFileHeld(const fs::path& folder) {
  const fs::path file = folder / kLockFile;
  std::vector<FileHolder> holders;
  // Ten looks 50 ms apart, about half a second in all. A program that opened the file only for a
  // refused claim lets go in that time, so only a lasting holder stops the run.
  for (int look = 0; look < 10; ++look) {
    holders = OtherHolders({file});
    if (holders.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw RunError(FolderBusyText(folder) + " (" + HolderNames(holders, file) + ")");
}

fs::path DefaultWorkingFolder() {
  if (platform::kWindows) return fs::path("C:\\KTEMP");
  // An empty KTEMP counts as unset, and so does an empty WINEPREFIX below.
  if (const char* ktemp = std::getenv("KTEMP"); ktemp != nullptr && *ktemp != '\0') return ktemp;
  const char* prefix = std::getenv("WINEPREFIX");
  const fs::path wine =
      prefix != nullptr && *prefix != '\0' ? fs::path(prefix) : platform::HomeFolder() / ".wine";
  return wine / "drive_c" / "KTEMP";
}

std::string DefaultWorkingFolderRule() {
  if (platform::kWindows) return "la carpeta C:\\KTEMP";
  return "la variable KTEMP, si no la carpeta C:\\KTEMP de Wine\n"
         "($WINEPREFIX/drive_c/KTEMP, por omisión ~/.wine/drive_c/KTEMP)";
}

fs::path RequireWorkingFolder(const fs::path& folder) {
  std::error_code error;
  // The error_code form turns a failed status check into "missing" rather than into a filesystem
  // exception.
  if (!fs::is_directory(folder, error))
    throw RunError("No existe la carpeta de trabajo " + PathText(folder), FolderContext(folder));
  return folder;
}

}  // namespace tt
