// The working folder and the set of tables a run rebuilds in it.
//
// Both factories check that the working folder exists: a run makes its workspace
// first, before any message or dialog, and that is the run's one check of the
// folder. A staged workspace writes every table it creates into a private folder
// inside the working folder, made when the first table is created; Open finds a
// table there first, so later steps read what earlier steps of the same run
// wrote. Staged tables are written without waiting for the disk; Commit syncs them
// all before any moves. Commit replaces the tables all together or not at all
// (table_swap.h): the old files (with their stale .MDX indexes) go aside first,
// then the new ones come in, and any failure puts every old file back. The
// tables a commit replaced stay in kPreviousFolder until the next commit.
// Discard, or destruction without Commit, leaves the working folder exactly as
// it was. A direct workspace works on the folder itself.
//
// A run claims its folder (FolderClaim::Run): an OS lock on kLockFile, held
// until the workspace goes and released by the system if the process dies, keeps
// a second run out, of either edition; and, holding it, the workspace puts right
// what killed runs left behind (a change of tables stopped half way, staging
// folders whose owner is gone, temporaries), and says what it did. Before any
// table moves, another program that has it open stops the change, whether or not
// it locked the table (Linux would move a file under a program holding it).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/file_lock.h"
#include "exchange/table.h"
#include "exchange/working_folder.h"

namespace tt {

// Reading: a run that writes nothing in the folder (the import) claims it too,
// and goes on without the lock when the folder cannot be written.
enum class FolderClaim { None, Run, Reading };

struct RestoredTables {
  std::vector<std::string> restored;  // tables put back, in name order
  std::vector<std::string> removed;   // tables the export had added, set aside in turn
  std::vector<std::string> repairs;   // what claiming the folder put right first
};

// Brings back the tables the last commit replaced, all or none, claiming the
// folder as a run does. What they replace becomes the previous set in turn, so a
// second restore returns to the start. The previous set is what kPreviousFolder
// holds; its list only says which tables the commit added (their files are set
// aside in turn, never deleted). A RunError, with nothing changed, when there is
// nothing to restore, when the list is damaged or names anything but the
// export's own tables, or when list and files disagree (a table missing, one
// too many, a file that is no table of the export).
RestoredTables RestorePreviousTables(const std::filesystem::path& folder);
// Whether a previous set is there for RestorePreviousTables to try.
bool HasPreviousTables(const std::filesystem::path& folder);

class Workspace {
 public:
  // A RunError when the folder is missing or, for a run, claimed by another one
  // or not writable (for Reading, the workspace then holds no lock).
  static Workspace Direct(const std::filesystem::path& folder,
                          FolderClaim claim = FolderClaim::None);
  static Workspace Staged(const std::filesystem::path& folder,
                          FolderClaim claim = FolderClaim::None);

  Workspace(Workspace&&) noexcept;
  Workspace& operator=(Workspace&&) noexcept;
  ~Workspace();  // discards an uncommitted staging folder

  const std::filesystem::path& folder() const { return folder_; }
  // What claiming the folder put right, one Spanish sentence each; empty when
  // there was nothing to do.
  const std::vector<std::string>& repairs() const { return repairs_; }
  // A Reading claim on a folder it cannot write: no lock is held.
  bool unlocked() const { return unlocked_; }

  // Creates the table anew (deleting the old one first) and returns it open.
  Table Create(const TableLayout& layout);
  // Opens a table: the one created in this run if any, else the working folder's.
  // A missing table is a RunError naming it.
  Table Open(std::string_view table_name, OpenMode mode = OpenMode::Exclusive);
  bool Exists(std::string_view table_name) const;
  // The table's file as Open would find it; nullopt when it does not exist.
  std::optional<std::filesystem::path> PathOf(std::string_view table_name) const;
  // Removes the table (now when direct, at Commit when staged).
  void Remove(std::string_view table_name);

  // Copies the working folder's table, as it stands there, into a folder of this
  // run's own inside the staging folder, and returns that folder (empty when the
  // table does not exist). The copy goes with the staging folder, never to the
  // working folder: it serves a run that must not change a table it would
  // otherwise change in place. A RunError when the copy cannot be made.
  std::filesystem::path CopyToScratch(std::string_view table_name);

  void Commit();
  void Discard();

 private:
  Workspace(std::filesystem::path folder, bool staged, FolderClaim claim);
  const std::filesystem::path& StagingFolder();  // made on first use

  std::filesystem::path folder_;
  bool staged_ = false;
  std::filesystem::path staging_;            // empty until a staged table is created
  std::unique_ptr<FileLock> staging_owner_;  // says the staging folder is alive
  std::set<std::string> created_;            // table names in capitals
  std::set<std::string> removed_;
  std::unique_ptr<FileLock> run_lock_;  // held for a run
  std::vector<std::string> repairs_;
  bool unlocked_ = false;
};

}  // namespace tt
