// The working folder and the staged rebuilding of its tables. Staged tables are
// written in a private folder inside the working folder, so that every move of a
// commit is a rename on the same file system: it cannot half happen, and it can
// be undone.
#include "exchange/workspace.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "exchange/atomic_file.h"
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

constexpr const char* kStagingPrefix = ".transtesmora-";

fs::path NewStagingFolder(const fs::path& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kStagingPrefix;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code error;
    if (fs::create_directory(folder / name, error)) return folder / name;
    if (error) break;
  }
  throw RunError(
      "No se puede crear una carpeta provisional en la carpeta de trabajo " + PathText(folder),
      FolderContext(folder));
}

constexpr const char* kTableList = "tablas.txt";

// The renames done so far, undone newest first unless Keep is called: a change
// of several files that stops half way leaves them all where they were.
class MoveJournal {
 public:
  MoveJournal() = default;
  MoveJournal(const MoveJournal&) = delete;
  MoveJournal& operator=(const MoveJournal&) = delete;
  ~MoveJournal() { Undo(); }

  // False, with nothing moved, when the rename fails.
  bool Move(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) return false;
    moves_.emplace_back(from, to);
    return true;
  }
  void Keep() { moves_.clear(); }
  void Undo() {
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
      std::error_code ignored;
      fs::rename(it->second, it->first, ignored);
    }
    moves_.clear();
  }

 private:
  std::vector<std::pair<fs::path, fs::path>> moves_;
};

// The files of the tables in `folder`: NAME.DBF and NAME.MDX in any letter case.
// Only regular files: a folder that happens to bear a table's name is not one.
std::vector<fs::path> FilesOfTables(const fs::path& folder, const std::set<std::string>& names) {
  std::vector<fs::path> files;
  for (const std::string& name : names)
    for (const char* extension : {"DBF", "MDX"})
      for (const fs::path& file : TableFilesIn(folder, name, extension)) {
        std::error_code error;
        if (fs::is_regular_file(file, error)) files.push_back(file);
      }
  return files;
}

// Locks every table file that is about to move. A table open in another program
// stops the change before anything moves.
std::vector<std::unique_ptr<FileLock>> LockTables(const std::vector<fs::path>& files) {
  std::vector<std::unique_ptr<FileLock>> locks;
  for (const fs::path& file : files)
    if (UpperAscii(PathText(file.extension())) == ".DBF") locks.push_back(LockTableFile(file));
  if (!FileLock::HeldFileCanMove()) locks.clear();
  return locks;
}

// Moves the files into `to`, keeping their names; a RunError when one cannot go
// (the journal then puts back what moved).
void MoveFiles(MoveJournal& journal, const std::vector<fs::path>& files, const fs::path& to) {
  for (const fs::path& file : files) {
    if (journal.Move(file, to / file.filename())) continue;
    const std::string name = UpperAscii(PathText(file.stem()));
    throw RunError("No se puede colocar la tabla " + name + " en la carpeta de trabajo",
                   FileContext(to / file.filename(), name));
  }
}

void WriteTableList(const fs::path& folder, const std::set<std::string>& names) {
  const fs::path file = folder / kTableList;
  std::ofstream out(file, std::ios::binary);
  for (const std::string& name : names) out << name << "\n";
  out.close();
  if (!out) throw RunError("No se puede escribir el archivo " + PathText(file), FileContext(file));
}

std::set<std::string> ReadTableList(const fs::path& folder) {
  std::set<std::string> names;
  std::ifstream in(folder / kTableList, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) names.insert(UpperAscii(line));
  }
  return names;
}

// A change of tables works in a staging folder (`scratch`) that tells a later
// run how far it got, should it be killed:
//   aside/     the old files and the list of names; gone once the change is done
//   replaced/  the previous set the change replaces
//   entering   there once new files come in; holds where they come from
//   dropped/   `aside` when the change keeps no previous set (its last move)
constexpr const char* kAside = "aside";
constexpr const char* kReplaced = "replaced";
constexpr const char* kEntering = "entering";
constexpr const char* kDropped = "dropped";

// Where the new tables of a change come from: the staging folder of a commit, or
// the previous set for a restore (which always keeps what it replaces).
enum class Source { Staged, Previous };

void WriteMarker(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw RunError("No se puede escribir el archivo " + PathText(file), FileContext(file));
}

// Replaces the named tables of the working folder by the new ones (a table
// without a new file is removed), all or none. The files replaced become the
// previous set, with the list of names so that restoring knows which tables the
// change added. A commit that replaced nothing drops the previous set.
void ReplaceTables(const fs::path& folder, const std::set<std::string>& names,
                   const fs::path& scratch, Source source) {
  const fs::path previous = folder / kPreviousFolder;
  const std::vector<fs::path> old_files = FilesOfTables(folder, names);
  std::vector<fs::path> all = old_files;
  for (const fs::path& file : FilesOfTables(source == Source::Staged ? scratch : previous, names))
    all.push_back(file);
  const std::vector<std::unique_ptr<FileLock>> locks = LockTables(all);
  // Staged tables were written without waiting for the disk: they reach it here,
  // all together, before any of them takes an old one's place.
  if (source == Source::Staged)
    for (const fs::path& file : FilesOfTables(scratch, names)) SyncFile(file);

  const fs::path aside = scratch / kAside;
  std::error_code error;
  fs::create_directory(aside, error);
  if (error)
    throw RunError(
        "No se puede crear una carpeta provisional en la carpeta de trabajo " + PathText(folder),
        FolderContext(aside));
  WriteTableList(aside, names);

  const std::string incoming_name = source == Source::Staged ? "" : kReplaced;
  MoveJournal journal;
  try {
    if (fs::exists(previous, error) && !journal.Move(previous, scratch / kReplaced))
      throw RunError("No se puede sustituir la carpeta " + PathText(previous),
                     FolderContext(previous));
    MoveFiles(journal, old_files, aside);
    WriteMarker(scratch / kEntering, incoming_name);
    MoveFiles(journal, FilesOfTables(scratch / incoming_name, names), folder);
    const bool keep = source == Source::Previous || !old_files.empty();
    if (!journal.Move(aside, keep ? previous : scratch / kDropped))
      throw RunError("No se puede crear la carpeta " + PathText(previous), FolderContext(previous));
  } catch (...) {
    // Without the marker a later run would take the old files for new ones.
    std::error_code ignored;
    fs::remove(scratch / kEntering, ignored);
    journal.Undo();
    throw;
  }
  journal.Keep();
}

// Puts back what a change killed half way had moved, from its staging folder.
void UndoInterruptedChange(const fs::path& folder, const fs::path& scratch) {
  std::error_code ignored;
  if (fs::exists(scratch / kDropped, ignored)) return;  // it had finished
  const fs::path aside = scratch / kAside;
  if (fs::is_directory(aside, ignored)) {
    const std::set<std::string> names = ReadTableList(aside);
    if (fs::exists(scratch / kEntering, ignored)) {
      std::ifstream marker(scratch / kEntering, std::ios::binary);
      std::string incoming_name;
      std::getline(marker, incoming_name);
      const fs::path incoming = scratch / incoming_name;
      fs::create_directories(incoming, ignored);
      for (const fs::path& file : FilesOfTables(folder, names))
        fs::rename(file, incoming / file.filename(), ignored);
    }
    for (const fs::path& file : FilesOfTables(aside, names))
      fs::rename(file, folder / file.filename(), ignored);
  }
  const fs::path previous = folder / kPreviousFolder;
  if (fs::is_directory(scratch / kReplaced, ignored) && !fs::exists(previous, ignored))
    fs::rename(scratch / kReplaced, previous, ignored);
}

// Removes the staging folders of runs that were killed, after undoing any change
// of tables they stopped in. Called holding the folder's lock, so none of them
// belongs to a live run.
void RemoveLeftoverStaging(const fs::path& folder) {
  std::vector<fs::path> leftovers;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (PathText(it->path().filename()).rfind(kStagingPrefix, 0) == 0 && it->is_directory(error))
      leftovers.push_back(it->path());
  }
  for (const fs::path& leftover : leftovers) {
    UndoInterruptedChange(folder, leftover);
    std::error_code ignored;  // a leftover that stays does no harm to the run
    fs::remove_all(leftover, ignored);
  }
}

std::unique_ptr<FileLock> ClaimFolder(const fs::path& folder) {
  const fs::path file = folder / kLockFile;
  { std::ofstream create(file, std::ios::binary | std::ios::app); }
  std::unique_ptr<FileLock> lock = FileLock::TryLock(file);
  if (lock == nullptr) {
    throw RunError("La carpeta de trabajo " + PathText(folder) +
                   " está en uso por otra exportación o importación");
  }
  RemoveLeftoverStaging(folder);
  return lock;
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

std::string DefaultWorkingFolderRule() {
#ifdef _WIN32
  return "la carpeta C:\\KTEMP";
#else
  return "la variable KTEMP, si no la carpeta C:\\KTEMP de Wine\n"
         "($WINEPREFIX/drive_c/KTEMP, por omisión ~/.wine/drive_c/KTEMP)";
#endif
}

fs::path RequireWorkingFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw RunError("No existe la carpeta de trabajo " + PathText(folder), FolderContext(folder));
  return folder;
}

Workspace::Workspace(fs::path folder, bool staged, FolderClaim claim)
    : folder_(std::move(folder)), staged_(staged) {
  if (claim == FolderClaim::Run) run_lock_ = ClaimFolder(folder_);
}

Workspace Workspace::Direct(const fs::path& folder, FolderClaim claim) {
  return Workspace(RequireWorkingFolder(folder), false, claim);
}

Workspace Workspace::Staged(const fs::path& folder, FolderClaim claim) {
  return Workspace(RequireWorkingFolder(folder), true, claim);
}

Workspace::Workspace(Workspace&& other) noexcept
    : folder_(std::move(other.folder_)),
      staged_(other.staged_),
      staging_(std::exchange(other.staging_, {})),
      created_(std::move(other.created_)),
      removed_(std::move(other.removed_)),
      run_lock_(std::move(other.run_lock_)) {}

Workspace& Workspace::operator=(Workspace&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  folder_ = std::move(other.folder_);
  staged_ = other.staged_;
  staging_ = std::exchange(other.staging_, {});
  created_ = std::move(other.created_);
  removed_ = std::move(other.removed_);
  run_lock_ = std::move(other.run_lock_);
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
  Table table = Table::Create(staging_, layout, Sync::Later);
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
  // A table of this run's own is synced at Commit.
  const bool staged = created_.count(UpperAscii(table_name)) != 0;
  return Table::Open(*file, mode, staged ? Sync::Later : Sync::Now);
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

fs::path Workspace::CopyToScratch(std::string_view table_name) {
  // Not a table name, so a commit never takes it for one.
  const fs::path copies = StagingFolder() / "copias";
  std::error_code error;
  fs::create_directories(copies, error);
  const std::optional<fs::path> file = FindTableFile(folder_, table_name);
  if (!error && file) fs::copy_file(*file, copies / file->filename(), error);
  if (error) {
    const std::string name = UpperAscii(table_name);
    throw RunError("No se puede copiar la tabla " + name + " en una carpeta provisional",
                   FileContext(file.value_or(folder_ / (name + ".DBF")), name));
  }
  return copies;
}

void Workspace::Commit() {
  if (!staged_) return;
  std::set<std::string> names = created_;
  names.insert(removed_.begin(), removed_.end());
  // The staging folder holds the change's own files too: Discard clears them all.
  ReplaceTables(folder_, names, StagingFolder(), Source::Staged);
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

bool HasPreviousTables(const fs::path& folder) {
  return !ReadTableList(folder / kPreviousFolder).empty();
}

std::vector<std::string> RestorePreviousTables(const fs::path& folder) {
  const Workspace claim = Workspace::Direct(folder, FolderClaim::Run);
  const fs::path previous = folder / kPreviousFolder;
  const std::set<std::string> names = ReadTableList(previous);
  if (names.empty()) {
    throw RunError("No hay tablas anteriores que restaurar en la carpeta de trabajo " +
                   PathText(folder));
  }
  std::vector<std::string> restored;
  for (const std::string& name : names)
    if (FindTableFile(previous, name)) restored.push_back(name);

  const fs::path scratch = NewStagingFolder(folder);
  try {
    ReplaceTables(folder, names, scratch, Source::Previous);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    throw;
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return restored;
}

}  // namespace tt
