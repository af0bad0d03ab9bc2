// The working folder and the staged rebuilding of its tables. Staged tables are
// written in a private folder inside the working folder, so that Commit moves
// them into place with a rename on the same file system.
#include "exchange/workspace.h"

#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "exchange/error.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/text_helpers.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace tt {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr) return user->pw_dir;
  return {};
}
#endif

fs::path NewStagingFolder(const fs::path& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".transtesmora-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code error;
    if (fs::create_directory(folder / name, error)) return folder / name;
    if (error) break;
  }
  throw RunError(
      "No se puede crear una carpeta provisional en la carpeta de trabajo " + PathText(folder),
      FileContext(folder));
}

void RemoveFile(const fs::path& file) {
  std::error_code error;
  if (!fs::remove(file, error) && error)
    throw RunError("No se puede borrar el archivo " + PathText(file.filename()), FileContext(file));
}

// Deletes the table's files in other letters than `kept`, and its index files.
void RemoveStaleFiles(const fs::path& folder, const std::string& name, const fs::path& kept) {
  for (const fs::path& file : TableFilesIn(folder, name, "DBF")) {
    std::error_code error;
    if (!kept.empty() && fs::equivalent(file, kept, error)) continue;
    RemoveFile(file);
  }
  for (const fs::path& file : TableFilesIn(folder, name, "MDX")) RemoveFile(file);
}

}  // namespace

fs::path DefaultWorkingFolder() {
#ifdef _WIN32
  return fs::path("C:\\KTEMP");
#else
  if (const char* ktemp = std::getenv("KTEMP"); ktemp != nullptr && *ktemp != '\0') return ktemp;
  const char* prefix = std::getenv("WINEPREFIX");
  const fs::path wine =
      prefix != nullptr && *prefix != '\0' ? fs::path(prefix) : HomeFolder() / ".wine";
  return wine / "drive_c" / "KTEMP";
#endif
}

fs::path RequireWorkingFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw RunError("No existe la carpeta de trabajo " + PathText(folder), FileContext(folder));
  return folder;
}

Workspace::Workspace(fs::path folder, bool staged) : folder_(std::move(folder)), staged_(staged) {}

Workspace Workspace::Direct(const fs::path& folder) {
  return Workspace(RequireWorkingFolder(folder), false);
}

Workspace Workspace::Staged(const fs::path& folder) {
  return Workspace(RequireWorkingFolder(folder), true);
}

Workspace::Workspace(Workspace&& other) noexcept
    : folder_(std::move(other.folder_)),
      staged_(other.staged_),
      staging_(std::exchange(other.staging_, {})),
      created_(std::move(other.created_)),
      removed_(std::move(other.removed_)) {}

Workspace& Workspace::operator=(Workspace&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  folder_ = std::move(other.folder_);
  staged_ = other.staged_;
  staging_ = std::exchange(other.staging_, {});
  created_ = std::move(other.created_);
  removed_ = std::move(other.removed_);
  return *this;
}

Workspace::~Workspace() { Discard(); }

const fs::path& Workspace::StagingFolder() {
  if (staging_.empty()) staging_ = NewStagingFolder(folder_);
  return staging_;
}

Table Workspace::Create(const TableLayout& layout) {
  if (!staged_) return Table::Create(folder_, layout);
  const std::string name = UpperAscii(layout.name);
  // A table held elsewhere could not be replaced at Commit: say so before the work.
  if (auto held = FindTableFile(folder_, name)) LockTableFile(*held);
  StagingFolder();
  Table table = Table::Create(staging_, layout);
  created_.insert(name);
  removed_.erase(name);
  return table;
}

Table Workspace::Open(std::string_view table_name, OpenMode mode) {
  const std::optional<fs::path> file = PathOf(table_name);
  if (!file) {
    const std::string name = UpperAscii(table_name);
    throw RunError("No existe la tabla " + name, FileContext(folder_ / (name + ".DBF"), name));
  }
  return Table::Open(*file, mode);
}

bool Workspace::Exists(std::string_view table_name) const { return PathOf(table_name).has_value(); }

std::optional<fs::path> Workspace::PathOf(std::string_view table_name) const {
  const std::string name = UpperAscii(table_name);
  if (created_.count(name) != 0) return FindTableFile(staging_, name);
  if (removed_.count(name) != 0) return std::nullopt;
  return FindTableFile(folder_, name);
}

void Workspace::Remove(std::string_view table_name) {
  const std::string name = UpperAscii(table_name);
  if (!staged_) {
    DeleteTableFiles(folder_, name);
    return;
  }
  if (created_.count(name) != 0) DeleteTableFiles(staging_, name);
  created_.erase(name);
  removed_.insert(name);
}

void Workspace::Commit() {
  if (!staged_) return;
  // Every check first, so that a refusal leaves the working folder untouched.
  std::vector<std::unique_ptr<FileLock>> locks;
  for (const std::string& name : created_) {
    const fs::path staged = staging_ / (name + ".DBF");
    locks.push_back(LockTableFile(staged));  // a table still open here is refused too
  }
  for (const std::set<std::string>* names : {&created_, &removed_})
    for (const std::string& name : *names)
      for (const fs::path& file : TableFilesIn(folder_, name, "DBF"))
        locks.push_back(LockTableFile(file));
#ifdef _WIN32
  locks.clear();  // Windows cannot rename over a file that an open handle holds
#endif
  for (const std::string& name : created_) {
    const fs::path target = folder_ / (name + ".DBF");
    std::error_code error;
    fs::rename(staging_ / (name + ".DBF"), target, error);
    if (error)
      throw RunError("No se puede colocar la tabla " + name + " en la carpeta de trabajo",
                     FileContext(target, name));
    RemoveStaleFiles(folder_, name, target);
  }
  for (const std::string& name : removed_) RemoveStaleFiles(folder_, name, {});
  locks.clear();
  Discard();
}

void Workspace::Discard() {
  if (!staging_.empty()) {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
    staging_.clear();
  }
  created_.clear();
  removed_.clear();
}

}  // namespace tt
