// The working folder and the staged rebuilding of its tables. Staged tables are
// written in a private folder inside the working folder, so that every move of a
// commit is a rename on the same file system: it cannot half happen, and it can
// be undone.
#include "exchange/workspace.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/file_holders.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/table_list.h"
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
// Kept locked inside a staging folder while its run lives: a claim that finds it
// held leaves the folder alone, whatever the folder's lock said.
constexpr const char* kOwnerFile = "en-uso.lock";

std::string BusyText(const fs::path& folder) {
  return "La carpeta de trabajo " + PathText(folder) +
         " está en uso por otra exportación o importación";
}

struct Staging {
  fs::path folder;
  std::unique_ptr<FileLock> owner;
};

Staging NewStagingFolder(const fs::path& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kStagingPrefix;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code error;
    if (fs::create_directory(folder / name, error)) {
      const fs::path owner = folder / name / kOwnerFile;
      { std::ofstream create(owner, std::ios::binary); }
      try {
        if (std::unique_ptr<FileLock> lock = FileLock::TryLock(owner))
          return {folder / name, std::move(lock)};
      } catch (const RunError&) {
      }
      fs::remove_all(folder / name, error);
      break;
    }
    if (error) break;
  }
  throw RunError(
      "No se puede crear una carpeta provisional en la carpeta de trabajo " + PathText(folder),
      FolderContext(folder));
}

// Lets go of the staging folder's owner lock (Windows deletes no file a handle
// holds) and removes the folder with all it holds.
void RemoveStaging(Staging& staging) {
  staging.owner.reset();
  std::error_code ignored;
  fs::remove_all(staging.folder, ignored);
}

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

// A run that locks the folder in a way this one cannot see (an earlier version)
// still has the lock file open; any other program opens it only for the moment a
// refused claim takes. One that keeps it open a while is taken for a run.
void RefuseLockFileHeld(const fs::path& folder) {
  const fs::path file = folder / kLockFile;
  std::vector<FileHolder> holders;
  for (int look = 0; look < 10; ++look) {
    holders = OtherHolders({file});
    if (holders.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw RunError(BusyText(folder) + " (" + HolderNames(holders, file) + ")");
}

// Moves the files into `to`, keeping their names; a RunError naming the table
// (as the working folder holds it) when one cannot go. The journal then puts
// back what moved.
void MoveFiles(MoveJournal& journal, const std::vector<fs::path>& files, const fs::path& to,
               const fs::path& folder) {
  for (const fs::path& file : files) {
    if (journal.Move(file, to / file.filename())) continue;
    const std::string name = UpperAscii(PathText(file.stem()));
    throw RunError("No se puede colocar la tabla " + name + " en la carpeta de trabajo",
                   FileContext(folder / file.filename(), name));
  }
}

// A change may only ever touch the export's own tables: the list it leaves is
// read back on that understanding.
void RequireExportTables(const std::set<std::string>& names) {
  for (const std::string& name : names)
    if (!layouts::IsExportTable(name))
      throw RunError("No se puede colocar la tabla " + name +
                     ": no es una tabla de la exportación");
}

// Which of the tables the change replaces (they have files in the working
// folder) and which it adds (only the incoming side has them).
TableList ListOfChange(const fs::path& folder, const fs::path& from,
                       const std::set<std::string>& names) {
  TableList list;
  for (const std::string& name : names) {
    if (!FilesOfTables(folder, {name}).empty())
      list.replaced.insert(name);
    else if (!FilesOfTables(from, {name}).empty())
      list.added.insert(name);
  }
  return list;
}

// Where each file has gone once a move into `to` is done.
std::vector<fs::path> MovedInto(const std::vector<fs::path>& files, const fs::path& to) {
  std::vector<fs::path> moved;
  for (const fs::path& file : files) moved.push_back(to / file.filename());
  return moved;
}

// A change of tables works in a staging folder (`scratch`) that tells a later
// run how far it got, should it be killed:
//   aside/     the old files and the list of the change; gone once it is done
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
// previous set, with the list of the change, on the disk before the set takes
// its place. A commit that replaced nothing drops the previous set.
//
// Another program holding one of the tables stops the change before anything
// moves; one that opened a table while the files moved undoes it. What remains
// is a program that opens a table and closes it again within those few
// milliseconds: what it wrote then ends in the previous set.
void ReplaceTables(const fs::path& folder, const std::set<std::string>& names,
                   const fs::path& scratch, Source source) {
  RequireExportTables(names);
  const fs::path previous = folder / kPreviousFolder;
  const fs::path from = source == Source::Staged ? scratch : previous;
  const std::vector<fs::path> old_files = FilesOfTables(folder, names);
  std::vector<fs::path> all = old_files;
  for (const fs::path& file : FilesOfTables(from, names)) all.push_back(file);
  const std::vector<std::unique_ptr<FileLock>> locks = LockTables(all);
  RefuseTablesInUse(all);
  RefuseLockFileHeld(folder);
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
  WriteFileAtomically(aside / kTableList, TableListText(ListOfChange(folder, from, names)));

  const std::string incoming_name = source == Source::Staged ? "" : kReplaced;
  MoveJournal journal;
  try {
    if (fs::exists(previous, error) && !journal.Move(previous, scratch / kReplaced))
      throw RunError("No se puede sustituir la carpeta " + PathText(previous),
                     FolderContext(previous));
    MoveFiles(journal, old_files, aside, folder);
    WriteMarker(scratch / kEntering, incoming_name);
    const std::vector<fs::path> incoming = FilesOfTables(scratch / incoming_name, names);
    MoveFiles(journal, incoming, folder, folder);
    const bool keep = source == Source::Previous || !old_files.empty();
    const fs::path kept = keep ? previous : scratch / kDropped;
    if (!journal.Move(aside, kept))
      throw RunError("No se puede crear la carpeta " + PathText(previous), FolderContext(previous));
    std::vector<fs::path> moved = MovedInto(old_files, kept);
    for (const fs::path& file : MovedInto(incoming, folder)) moved.push_back(file);
    RefuseTablesInUse(moved);
  } catch (...) {
    // Without the marker a later run would take the old files for new ones.
    std::error_code ignored;
    fs::remove(scratch / kEntering, ignored);
    journal.Undo();
    throw;
  }
  journal.Keep();
}

// What undoing a killed change did: the tables put back, or why it could not be
// undone (the staging folder then stays for a person to look at).
struct Undone {
  std::set<std::string> tables;
  std::string problem;
};

// The names of the change a killed run left in `aside`; an aside holding no
// table file yet had nothing moved, list or no list.
std::optional<std::set<std::string>> NamesOfChange(const fs::path& aside, Undone& undone) {
  std::error_code ignored;
  if (!fs::exists(aside / kTableList, ignored)) {
    for (fs::directory_iterator it(aside, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
      const std::string extension = UpperAscii(PathText(it->path().extension()));
      if (extension == ".DBF" || extension == ".MDX") {
        undone.problem = "le falta la lista de tablas";
        return std::nullopt;
      }
    }
    return std::set<std::string>{};
  }
  try {
    TableList list = ReadTableList(aside / kTableList);
    list.replaced.insert(list.added.begin(), list.added.end());
    return list.replaced;
  } catch (const RunError& e) {
    undone.problem = e.message();
    return std::nullopt;
  }
}

// Puts back what a change killed half way had moved, from its staging folder.
Undone UndoInterruptedChange(const fs::path& folder, const fs::path& scratch) {
  Undone undone;
  std::error_code ignored;
  if (fs::exists(scratch / kDropped, ignored)) return undone;  // it had finished
  const fs::path aside = scratch / kAside;
  if (fs::is_directory(aside, ignored)) {
    const std::optional<std::set<std::string>> names = NamesOfChange(aside, undone);
    if (!names) return undone;
    if (fs::exists(scratch / kEntering, ignored)) {
      std::ifstream marker(scratch / kEntering, std::ios::binary);
      std::string incoming_name;
      std::getline(marker, incoming_name);
      if (!incoming_name.empty() && incoming_name != kReplaced) {
        undone.problem = "no se entiende hasta dónde llegó";
        return undone;
      }
      const fs::path incoming = scratch / incoming_name;
      fs::create_directories(incoming, ignored);
      for (const fs::path& file : FilesOfTables(folder, *names))
        fs::rename(file, incoming / file.filename(), ignored);
    }
    for (const fs::path& file : FilesOfTables(aside, *names)) {
      fs::rename(file, folder / file.filename(), ignored);
      undone.tables.insert(UpperAscii(PathText(file.stem())));
    }
  }
  const fs::path previous = folder / kPreviousFolder;
  if (fs::is_directory(scratch / kReplaced, ignored) && !fs::exists(previous, ignored))
    fs::rename(scratch / kReplaced, previous, ignored);
  return undone;
}

// Whether the run that made a staging folder still lives (it keeps its owner
// file locked). A folder without one, from a version that made none, is a
// leftover: the folder's lock, held here, says no run of it lives.
bool OwnerAlive(const fs::path& staging) {
  const fs::path owner = staging / kOwnerFile;
  std::error_code ignored;
  if (!fs::exists(owner, ignored)) return false;
  try {
    return FileLock::TryLock(owner) == nullptr;
  } catch (const RunError&) {
    return true;  // cannot tell: leave it
  }
}

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Removes the staging folders of runs that were killed, after undoing any change
// of tables they stopped in. Called holding the folder's lock. Returns what was
// done, a sentence each.
std::vector<std::string> RemoveLeftoverStaging(const fs::path& folder) {
  std::vector<fs::path> leftovers;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (PathText(it->path().filename()).rfind(kStagingPrefix, 0) == 0 && it->is_directory(error))
      leftovers.push_back(it->path());
  }
  std::sort(leftovers.begin(), leftovers.end());
  std::vector<std::string> repairs;
  for (const fs::path& leftover : leftovers) {
    if (OwnerAlive(leftover)) continue;
    const std::string name = PathText(leftover.filename());
    const Undone undone = UndoInterruptedChange(folder, leftover);
    if (!undone.problem.empty()) {
      repairs.push_back("Queda la carpeta provisional " + name +
                        " de un trabajo interrumpido, que no se puede deshacer (" + undone.problem +
                        "): revísela antes de borrarla.");
      continue;
    }
    if (!undone.tables.empty())
      repairs.push_back(
          "Se ha deshecho el cambio de tablas que un trabajo interrumpido dejó a medias: "
          "vuelven las tablas anteriores " +
          Joined(undone.tables) + ".");
    std::error_code ignored;  // a leftover that stays does no harm to the run
    fs::remove_all(leftover, ignored);
    repairs.push_back("Se ha quitado la carpeta provisional " + name +
                      ", que dejó un trabajo interrumpido.");
  }
  return repairs;
}

// The files a writer of this program replaces in the working folder: the report
// and the tables (CURSOST2 among them).
bool IsOwnTemporaryTarget(const std::string& name) {
  const std::string upper = UpperAscii(name);
  return name == kReportFile || upper.ends_with(".DBF") || upper.ends_with(".MDX");
}

std::vector<std::string> RemoveLeftovers(const fs::path& folder) {
  std::vector<std::string> repairs = RemoveLeftoverStaging(folder);
  for (const fs::path& file : RemoveLeftoverTemporariesIn(folder, IsOwnTemporaryTarget))
    repairs.push_back("Se ha quitado el archivo provisional " + PathText(file.filename()) +
                      ", que dejó un trabajo interrumpido.");
  return repairs;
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
  if (claim == FolderClaim::None) return;
  FileLock::ClaimAttempt attempt = FileLock::TryLockOwnFile(folder_ / kLockFile);
  switch (attempt.claim) {
    case FileLock::Claim::Held:
      throw RunError(BusyText(folder_));
    case FileLock::Claim::ReadOnly:
      if (claim != FolderClaim::Reading)
        throw RunError("No se puede escribir en la carpeta de trabajo " + PathText(folder_) +
                           ": hace falta para reservarla (" + kLockFile + ")",
                       FileContext(folder_));
      // What the run reads may change under it; the report says so.
      unlocked_ = true;
      return;
    case FileLock::Claim::Taken:
      break;
  }
  RefuseLockFileHeld(folder_);
  run_lock_ = std::move(attempt.lock);
  repairs_ = RemoveLeftovers(folder_);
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
      staging_owner_(std::move(other.staging_owner_)),
      created_(std::move(other.created_)),
      removed_(std::move(other.removed_)),
      run_lock_(std::move(other.run_lock_)),
      repairs_(std::move(other.repairs_)),
      unlocked_(other.unlocked_) {}

Workspace& Workspace::operator=(Workspace&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  folder_ = std::move(other.folder_);
  staged_ = other.staged_;
  staging_ = std::exchange(other.staging_, {});
  staging_owner_ = std::move(other.staging_owner_);
  created_ = std::move(other.created_);
  removed_ = std::move(other.removed_);
  run_lock_ = std::move(other.run_lock_);
  repairs_ = std::move(other.repairs_);
  unlocked_ = other.unlocked_;
  return *this;
}

Workspace::~Workspace() { Discard(); }

const fs::path& Workspace::StagingFolder() {
  if (staging_.empty()) {
    Staging staging = NewStagingFolder(folder_);
    staging_ = std::move(staging.folder);
    staging_owner_ = std::move(staging.owner);
  }
  return staging_;
}

Table Workspace::Create(const TableLayout& layout) {
  if (!staged_) return Table::Create(folder_, layout);
  const std::string name = UpperAscii(layout.name);
  // A table held elsewhere could not be replaced at Commit: say so before the work.
  if (auto held = FindTableFile(folder_, name)) LockTableFile(*held);
  RefuseTablesInUse(FilesOfTables(folder_, {name}));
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
    Staging staging{std::exchange(staging_, {}), std::move(staging_owner_)};
    RemoveStaging(staging);
  }
  created_.clear();
  removed_.clear();
}

namespace {

[[noreturn]] void CannotRestore(const std::string& why, const fs::path& where) {
  throw RunError(why + " No se ha cambiado nada en la carpeta de trabajo.", FileContext(where));
}

// The tables of a previous set: what its files are, checked against its list.
struct PreviousSet {
  std::set<std::string> present;  // tables with files in the set
  std::set<std::string> added;    // tables the change added, per the list
};

// The export's tables whose files the previous folder holds. Anything else in it
// would be lost with the set it belongs to: that stops the restore.
std::set<std::string> TablesIn(const fs::path& previous) {
  std::set<std::string> tables;
  std::set<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(previous, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = PathText(path.filename());
    if (name == kTableList) continue;
    const std::string extension = UpperAscii(PathText(path.extension()));
    const std::string table = UpperAscii(PathText(path.stem()));
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored) || (extension != ".DBF" && extension != ".MDX") ||
        !layouts::IsExportTable(table)) {
      CannotRestore("La carpeta " + PathText(previous) + " tiene " + name +
                        ", que no es una tabla de la exportación.",
                    path);
    }
    if (!files.insert(table + extension).second)
      CannotRestore("La carpeta " + PathText(previous) + " tiene dos archivos " + table +
                        extension + " que solo difieren en mayúsculas y minúsculas.",
                    path);
    tables.insert(table);
  }
  if (error) CannotRestore("No se puede leer la carpeta " + PathText(previous) + ".", previous);
  return tables;
}

PreviousSet ReadPreviousSet(const fs::path& folder) {
  const fs::path previous = folder / kPreviousFolder;
  const std::string nothing =
      "No hay tablas anteriores que restaurar en la carpeta de trabajo " + PathText(folder);
  std::error_code error;
  if (!fs::is_directory(previous, error)) throw RunError(nothing);
  PreviousSet set;
  set.present = TablesIn(previous);
  if (set.present.empty() && !fs::exists(previous / kTableList, error)) throw RunError(nothing);
  TableList list;
  try {
    list = ReadTableList(previous / kTableList);
  } catch (const RunError& e) {
    CannotRestore(e.message(), previous / kTableList);
  }
  const std::string shown = PathText(previous);
  for (const std::string& table : set.present) {
    if (list.added.count(table) != 0)
      CannotRestore("La carpeta " + shown + " guarda la tabla " + table +
                        ", pero su lista de tablas dice que la exportación la añadió.",
                    previous);
    if (list.replaced.count(table) == 0)
      CannotRestore("La carpeta " + shown + " guarda la tabla " + table +
                        ", que su lista de tablas no nombra.",
                    previous);
  }
  if (list.bare) {
    // An earlier version's list names every table of the change: those without
    // files were added.
    for (const std::string& table : list.replaced)
      if (set.present.count(table) == 0) set.added.insert(table);
  } else {
    for (const std::string& table : list.replaced)
      if (set.present.count(table) == 0)
        CannotRestore("Falta la tabla " + table + " en la carpeta " + shown +
                          ": su lista de tablas dice que la exportación la sustituyó.",
                      previous);
    set.added = list.added;
  }
  if (set.present.empty() && set.added.empty()) throw RunError(nothing);
  return set;
}

}  // namespace

bool HasPreviousTables(const fs::path& folder) {
  std::error_code error;
  const fs::path previous = folder / kPreviousFolder;
  return fs::is_directory(previous, error) && !fs::is_empty(previous, error) && !error;
}

RestoredTables RestorePreviousTables(const fs::path& folder) {
  const Workspace claim = Workspace::Direct(folder, FolderClaim::Run);
  const PreviousSet set = ReadPreviousSet(folder);
  RestoredTables result;
  result.repairs = claim.repairs();
  result.restored.assign(set.present.begin(), set.present.end());
  for (const std::string& table : set.added)
    if (FindTableFile(folder, table)) result.removed.push_back(table);
  std::set<std::string> names = set.present;
  names.insert(set.added.begin(), set.added.end());

  Staging scratch = NewStagingFolder(folder);
  try {
    ReplaceTables(folder, names, scratch.folder, Source::Previous);
  } catch (...) {
    RemoveStaging(scratch);
    throw;
  }
  RemoveStaging(scratch);
  return result;
}

}  // namespace tt
