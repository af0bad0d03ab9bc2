// The staged rebuilding of the working folder's tables, the claim on the folder
// and the restore of the previous set. The change itself is table_swap.cpp.
#include "exchange/workspace.h"

#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/table_list.h"
#include "exchange/table_swap.h"
#include "exchange/text_helpers.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

// The files a writer of this program replaces in the working folder: the report
// and the tables (CURSOST2 among them).
bool IsOwnTemporaryTarget(const std::string& name) {
  // Suffixes are compared in capitals, so "t.dbf" matches just as "T.DBF" does; the report file
  // must match its exact name.
  const std::string upper = UpperAscii(name);
  return name == kReportFile || upper.ends_with(".DBF") || upper.ends_with(".MDX");
}

std::vector<std::string> RemoveLeftovers(const fs::path& folder) {
  // Leftover staging folders are handled first, so an interrupted change of tables is undone
  // before loose temporaries are cleared; the repairs keep that order.
  std::vector<std::string> repairs = RemoveLeftoverStaging(folder);
  for (const fs::path& file : RemoveLeftoverTemporariesIn(folder, IsOwnTemporaryTarget))
    repairs.push_back("Se ha quitado el archivo provisional " + PathText(file.filename()) +
                      ", que dejó un trabajo interrumpido.");
  return repairs;
}

}  // namespace

Workspace::Workspace(fs::path folder, bool staged, FolderClaim claim)
    : folder_(std::move(folder)), staged_(staged) {
  // An unclaimed workspace takes no lock and puts nothing right, so its repairs() stay empty.
  if (claim == FolderClaim::None) return;
  FileLock::ClaimAttempt attempt = FileLock::TryLockOwnFile(folder_ / kLockFile);
  switch (attempt.claim) {
    case FileLock::Claim::Held:
      throw RunError(FolderBusyText(folder_));
    case FileLock::Claim::ReadOnly:
      // A Run claim needs to write the lock file, so a read-only folder stops it. Only a Reading
      // claim goes on without the lock, and by returning here it skips the repairs too.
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
  // Checked after the OS lock is taken, because a holder this lock cannot see still shows as a
  // program with the file open. If this throws, attempt.lock is destroyed with the attempt.
  RefuseLockFileHeld(folder_);
  // The lock is stored before the repairs run, since they must hold it. If RemoveLeftovers throws,
  // the member is destroyed with the half-built workspace, and the lock goes with it.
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
  // This workspace's own uncommitted staging folder is removed before it takes over the other's.
  // Its old run lock is dropped by the assignment below.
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
  // Made on first use, so a workspace that never stages a table leaves no folder behind.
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
  // Creating a table that was removed earlier in the run cancels the removal, so Commit replaces
  // the table instead of deleting it.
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
  // Tables created in this run open with Sync::Later because Commit syncs them before any move.
  // Tables of the working folder are synced at once.
  return Table::Open(*file, mode, staged ? Sync::Later : Sync::Now);
}

bool Workspace::Exists(std::string_view table_name) const { return PathOf(table_name).has_value(); }

std::optional<fs::path> Workspace::PathOf(std::string_view table_name) const {
  const std::string name = UpperAscii(table_name);
  // Order matters: a table created in this run wins over the working folder's file, and a removed
  // one hides that file until Commit. For example, after Remove("X") and then Create of X,
  // PathOf("x") looks in the staging folder.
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
  // Only a staged copy is deleted now. The working folder's file stays until Commit, where a name
  // without a new file is removed.
  if (created_.count(name) != 0) DeleteTableFiles(staging_, name);
  created_.erase(name);
  removed_.insert(name);
}

fs::path Workspace::CopyToScratch(std::string_view table_name) {
  // Not a table name, so a commit never takes it for one.
  const fs::path copies = StagingFolder() / "copias";
  std::error_code error;
  // Each step runs only when the one before it succeeded. A missing table is no error: nothing is
  // copied, and the folder is returned as it is.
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
  // The change covers created and removed names alike, and ReplaceTables tells them apart by
  // whether a new file is staged. With nothing created or removed the set is empty, and such a
  // commit drops the previous set.
  std::set<std::string> names = created_;
  names.insert(removed_.begin(), removed_.end());
  // The staging folder holds the change's own files too: Discard clears them all.
  ReplaceTables(folder_, names, StagingFolder(), SwapSource::Staged);
  // Reached only when ReplaceTables returned. On a RunError, the staging folder and the sets stay
  // until Discard or the destructor.
  Discard();
}

void Workspace::Discard() {
  if (!staging_.empty()) {
    // The path is taken out first, so a second Discard, such as the destructor's after Commit,
    // finds staging_ empty. RemoveStaging lets go of the owner lock and removes the folder.
    Staging staging{std::exchange(staging_, {}), std::move(staging_owner_)};
    RemoveStaging(staging);
  }
  // Cleared in both cases, so a later Commit has no names left to replace.
  created_.clear();
  removed_.clear();
}

namespace {

[[noreturn]] void CannotRestore(const std::string& why, const fs::path& where) {
  // Marked noreturn so the checks below need no return after it; every refusal adds that the
  // folder was left unchanged.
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
  // The error_code form ends the loop at the first error, which is reported after the loop.
  for (fs::directory_iterator it(previous, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = PathText(path.filename());
    if (name == kTableList) continue;
    const std::string extension = UpperAscii(PathText(path.extension()));
    // Both files of one table give the same stem, so T.DBF and T.MDX yield the single table T.
    const std::string table = UpperAscii(PathText(path.stem()));
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored) || (extension != ".DBF" && extension != ".MDX") ||
        !layouts::IsExportTable(table)) {
      CannotRestore("La carpeta " + PathText(previous) + " tiene " + name +
                        ", que no es una tabla de la exportación.",
                    path);
    }
    // Keys are the capitalized name plus extension, so t.dbf and T.DBF both give T.DBF, and the
    // second one stops the restore.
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
  // A folder with neither table files nor a list counts as nothing to restore. A list alone still
  // goes on, since it can name tables the change added.
  if (set.present.empty() && !fs::exists(previous / kTableList, error)) throw RunError(nothing);
  TableList list;
  try {
    list = ReadTableList(previous / kTableList);
  } catch (const RunError& e) {
    // A damaged list is reported with the assurance that nothing changed, instead of as the bare
    // list error.
    CannotRestore(e.message(), previous / kTableList);
  }
  const std::string shown = PathText(previous);
  // Each file kept must be one the list says was replaced, never one it says was added.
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
    // A current list must have a file for every replaced table; its added tables are taken as they
    // stand.
    set.added = list.added;
  }
  // For example, a current list with no replaced and no added tables, together with no files,
  // leaves nothing to restore.
  if (set.present.empty() && set.added.empty()) throw RunError(nothing);
  return set;
}

}  // namespace

bool HasPreviousTables(const fs::path& folder) {
  std::error_code error;
  const fs::path previous = folder / kPreviousFolder;
  // is_empty returns false on a failure, which would read as non-empty; the last test turns any
  // error into false.
  return fs::is_directory(previous, error) && !fs::is_empty(previous, error) && !error;
}

RestoredTables RestorePreviousTables(const fs::path& folder) {
  // The claim is held until return, so the set is read only after leftovers are put right, and
  // under the lock. Being direct, its destructor has nothing to discard.
  const Workspace claim = Workspace::Direct(folder, FolderClaim::Run);
  const PreviousSet set = ReadPreviousSet(folder);
  RestoredTables result;
  result.repairs = claim.repairs();
  result.restored.assign(set.present.begin(), set.present.end());
  // Only added tables whose file is in the working folder now are reported as set aside.
  for (const std::string& table : set.added)
    if (FindTableFile(folder, table)) result.removed.push_back(table);
  std::set<std::string> names = set.present;
  names.insert(set.added.begin(), set.added.end());

  // A scratch staging folder of its own, because a direct claim makes none and ReplaceTables works
  // in one of this run's.
  Staging scratch = NewStagingFolder(folder);
  try {
    ReplaceTables(folder, names, scratch.folder, SwapSource::Previous);
  } catch (...) {
    RemoveStaging(scratch);
    throw;
  }
  RemoveStaging(scratch);
  return result;
}

}  // namespace tt
