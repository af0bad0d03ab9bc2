/*
 * Finds a table's .DBF and .MDX files in a folder whatever the letter case of their names, refuses
 * files that another program holds, and deletes them. TableFilesIn does the case-insensitive
 * search that FindTableFile, DeleteTableFiles and FilesOfTables build on. LockTableFile and
 * RefuseTablesInUse turn a file held elsewhere into a RunError. DeleteTableFiles runs both checks
 * on every file it will remove before removing any.
 */
#include "exchange/table_files.h"

#include <algorithm>
#include <system_error>

#include "exchange/error.h"
#include "exchange/file_holders.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

namespace tt {

namespace fs = std::filesystem;

std::vector<fs::path> TableFilesIn(const fs::path& folder, std::string_view table_name,
                                   std::string_view extension) {
  const std::string wanted = UpperAscii(table_name) + "." + UpperAscii(extension);
  std::vector<fs::path> found;
  std::error_code error;
  // With the error_code overloads, a missing folder or a failed step ends the loop and returns
  // what was found, instead of throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // A folder that happens to bear a table's name is not one.
    if (UpperAscii(PathText(it->path().filename())) == wanted && !it->is_directory(error))
      found.push_back(it->path());
  }
  // The file named in capitals sorts first, so FindTableFile prefers it when several spellings
  // exist; the others follow in file name order.
  std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) {
    const bool a_exact = PathText(a.filename()) == wanted;
    const bool b_exact = PathText(b.filename()) == wanted;
    return a_exact != b_exact ? a_exact : a.filename() < b.filename();
  });
  return found;
}

std::unique_ptr<FileLock> LockTableFile(const fs::path& file) {
  std::unique_ptr<FileLock> lock = FileLock::TryLock(file);
  // A null lock from TryLock is taken as the file being held elsewhere.
  if (lock == nullptr) {
    throw RunError(
        "La tabla " + UpperAscii(PathText(file.stem())) + " está en uso por otro programa",
        FileContext(file));
  }
  return lock;
}

void RefuseTablesInUse(const std::vector<fs::path>& files) {
  const std::vector<FileHolder> holders = OtherHolders(files);
  for (const fs::path& file : files) {
    const std::string names = HolderNames(holders, file);
    if (names.empty()) continue;
    throw RunError("La tabla " + UpperAscii(PathText(file.stem())) +
                       " está en uso por otro programa (" + names + ")",
                   FileContext(file));
  }
}

std::optional<fs::path> FindTableFile(const fs::path& folder, std::string_view table_name) {
  std::vector<fs::path> files = TableFilesIn(folder, table_name, "DBF");
  if (files.empty()) return std::nullopt;
  return files.front();
}

void DeleteTableFiles(const fs::path& folder, std::string_view table_name) {
  const std::vector<fs::path> tables = TableFilesIn(folder, table_name, "DBF");
  // Unlinking ignores advisory locks: ask first, so a table open elsewhere stays.
  for (const fs::path& file : tables) LockTableFile(file);
  std::vector<fs::path> files = tables;
  for (const fs::path& index : TableFilesIn(folder, table_name, "MDX")) files.push_back(index);
  RefuseTablesInUse(files);
  for (const fs::path& file : files) {
    std::error_code error;
    // remove returns false without an error when the file is already gone, and that is not a
    // failure.
    if (!fs::remove(file, error) && error) {
      throw RunError("No se puede borrar el archivo " + PathText(file.filename()),
                     FileContext(file));
    }
  }
}

std::vector<fs::path> FilesOfTables(const fs::path& folder, const std::set<std::string>& names) {
  std::vector<fs::path> files;
  for (const std::string& name : names)
    for (const char* extension : {"DBF", "MDX"})
      for (const fs::path& file : TableFilesIn(folder, name, extension)) {
        std::error_code error;
        // A file whose type cannot be checked is left out, just like a folder.
        if (fs::is_regular_file(file, error)) files.push_back(file);
      }
  return files;
}

}  // namespace tt
