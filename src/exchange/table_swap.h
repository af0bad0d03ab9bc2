// A change of the working folder's tables that is all or nothing, even when the
// process is killed half way.
//
// A change works by renames inside the working folder's own file system, from a
// staging folder of the run's own (".transtesmora-xxxxxx", with an owner lock
// that says its run lives). The new files are complete and on the disk before
// the first old file moves. What a reader of the working folder sees at any
// moment, for each table of the change: the old file, or the new one, or for the
// few milliseconds between the two renames no file at all; never a half-written
// table. The staging folder records how far the change got. If the process dies
// at any point, the next run that claims the folder (RemoveLeftoverStaging)
// either finds the change finished and only clears what is left, or puts every
// old file back: the folder ends with the old set or the new set of tables,
// never a mixture. When even that cannot be told, the staging folder stays,
// untouched, for a person to look at, and the repair says so.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/file_lock.h"

namespace tt {

// A staging folder inside the working folder and the lock that says its run
// lives.
struct Staging {
  std::filesystem::path folder;
  std::unique_ptr<FileLock> owner;
};

// A new staging folder in `folder`; a RunError when none can be made.
Staging NewStagingFolder(const std::filesystem::path& folder);
// Lets go of the owner lock and removes the folder with all it holds.
void RemoveStaging(Staging& staging);

// Where the new tables of a change come from: the staging folder of a commit, or
// the previous set for a restore (which always keeps what it replaces).
enum class SwapSource { Staged, Previous };

// Replaces the named tables of the working folder by the new ones (a table
// without a new file is removed), all or none, working in `scratch` (a staging
// folder of this run). The files replaced become the previous set
// (kPreviousFolder), with the list of the change, on the disk before the set
// takes its place. A commit that replaced nothing drops the previous set. Only
// the export's own tables may change. A RunError, with every file where it was,
// when a table is held by another program or a file cannot move.
void ReplaceTables(const std::filesystem::path& folder, const std::set<std::string>& names,
                   const std::filesystem::path& scratch, SwapSource source);

// Removes the staging folders of runs that were killed, after undoing any change
// of tables they stopped in. Called holding the folder's lock. Returns what was
// done, one Spanish sentence each.
std::vector<std::string> RemoveLeftoverStaging(const std::filesystem::path& folder);

}  // namespace tt
