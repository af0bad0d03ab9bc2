// Replacing a file so that a reader, or a crash, sees either the old contents or
// the new ones, never a mixture: the bytes go to a temporary file beside the
// target, reach the disk, and the temporary is renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

namespace tt {

// When the bytes reach the disk: before the rename, or later, when the caller
// calls SyncFile (a file in a private folder that is moved into place only after
// all its companions are written pays for one sync instead of one per write).
enum class Sync { Now, Later };

// Throws RunError naming `file` when it cannot be written; the target is then
// left as it was and no temporary remains.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Sync sync = Sync::Now);

// Forces what was written to the file onto the disk; a RunError naming the file
// when that fails.
void SyncFile(const std::filesystem::path& file);

// Removes the temporaries beside `file` that a killed writer left behind. A writer
// holds a lock on its temporary while it lives, so a live one's stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace tt
