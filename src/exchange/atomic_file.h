// Replacing a file so that a reader, or a crash, sees either the old contents or
// the new ones, never a mixture: the bytes go to a temporary file beside the
// target, reach the disk, and the temporary is renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

namespace tt {

// Throws RunError naming `file` when it cannot be written; the target is then
// left as it was and no temporary remains.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporaries beside `file` that a killed writer left behind. A writer
// holds a lock on its temporary while it lives, so a live one's stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace tt
