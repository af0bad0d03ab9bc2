// Staged tables are written in a private folder inside the working folder, so
// that every move of a change is a rename on the same file system: it cannot
// half happen, and it can be undone.
#include "exchange/table_swap.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/table_list.h"
#include "exchange/text_helpers.h"
#include "exchange/working_folder.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingPrefix = ".transtesmora-";
// Kept locked inside a staging folder while its run lives: a claim that finds it
// held leaves the folder alone, whatever the folder's lock said.
constexpr const char* kOwnerFile = "en-uso.lock";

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

// Locks every table file that is about to move. A table open in another program
// stops the change before anything moves.
std::vector<std::unique_ptr<FileLock>> LockTables(const std::vector<fs::path>& files) {
  std::vector<std::unique_ptr<FileLock>> locks;
  for (const fs::path& file : files)
    if (UpperAscii(PathText(file.extension())) == ".DBF") locks.push_back(LockTableFile(file));
  if (!FileLock::HeldFileCanMove()) locks.clear();
  return locks;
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

void WriteMarker(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw RunError("No se puede escribir el archivo " + PathText(file), FileContext(file));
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

}  // namespace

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

// Another program holding one of the tables stops the change before anything
// moves; one that opened a table while the files moved undoes it. What remains
// is a program that opens a table and closes it again within those few
// milliseconds: what it wrote then ends in the previous set.
void ReplaceTables(const fs::path& folder, const std::set<std::string>& names,
                   const fs::path& scratch, SwapSource source) {
  RequireExportTables(names);
  const fs::path previous = folder / kPreviousFolder;
  const fs::path from = source == SwapSource::Staged ? scratch : previous;
  const std::vector<fs::path> old_files = FilesOfTables(folder, names);
  std::vector<fs::path> all = old_files;
  for (const fs::path& file : FilesOfTables(from, names)) all.push_back(file);
  const std::vector<std::unique_ptr<FileLock>> locks = LockTables(all);
  RefuseTablesInUse(all);
  RefuseLockFileHeld(folder);
  // Staged tables were written without waiting for the disk: they reach it here,
  // all together, before any of them takes an old one's place.
  if (source == SwapSource::Staged)
    for (const fs::path& file : FilesOfTables(scratch, names)) SyncFile(file);

  const fs::path aside = scratch / kAside;
  std::error_code error;
  fs::create_directory(aside, error);
  if (error)
    throw RunError(
        "No se puede crear una carpeta provisional en la carpeta de trabajo " + PathText(folder),
        FolderContext(aside));
  WriteFileAtomically(aside / kTableList, TableListText(ListOfChange(folder, from, names)));

  const std::string incoming_name = source == SwapSource::Staged ? "" : kReplaced;
  MoveJournal journal;
  try {
    if (fs::exists(previous, error) && !journal.Move(previous, scratch / kReplaced))
      throw RunError("No se puede sustituir la carpeta " + PathText(previous),
                     FolderContext(previous));
    MoveFiles(journal, old_files, aside, folder);
    WriteMarker(scratch / kEntering, incoming_name);
    const std::vector<fs::path> incoming = FilesOfTables(scratch / incoming_name, names);
    MoveFiles(journal, incoming, folder, folder);
    const bool keep = source == SwapSource::Previous || !old_files.empty();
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

}  // namespace tt
