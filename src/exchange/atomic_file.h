// Replacing a file so that a reader, or a crash, sees either the old contents or
// the new ones, never a mixture: the bytes go to a temporary file beside the
// target, reach the disk, and the temporary is renamed over the target.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// When the bytes reach the disk: before the rename, or later, when the caller
// calls SyncFile (a file in a private folder that is moved into place only after
// all its companions are written pays for one sync instead of one per write).
enum class Sync { Now, Later };

class FileLock;

// The same replacement for contents made piece by piece. Nothing of the target
// changes before Commit; a writer dropped without it (an error while the pieces
// were made) removes its temporary, so a failure never leaves half a file.
class AtomicFileWriter {
 public:
  // Creates the temporary beside `file`; throws RunError naming `file` when the
  // folder refuses it.
  explicit AtomicFileWriter(const std::filesystem::path& file);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();  // Abandon() unless committed

  // Each throws RunError naming the target on failure, after removing the temporary;
  // the writer is then spent. Commit makes the bytes reach the disk before the rename.
  void Append(std::string_view bytes);
  void Commit(Sync sync = Sync::Now);
  // Removes the temporary; the target stays as it was. Safe to call more than once.
  void Abandon() noexcept;

 private:
  [[noreturn]] void Fail(const char* why);

  std::filesystem::path file_;
  std::filesystem::path temporary_;
  std::FILE* out_ = nullptr;
  std::unique_ptr<FileLock> alive_;
};

// Throws RunError naming `file` when it cannot be written; the target is then
// left as it was and no temporary remains.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Sync sync = Sync::Now);

// Replaces `to` with a copy of `from`, the same way. Throws RunError naming the
// file that could not be read or written; `to` is then as it was.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Forces what was written to the file onto the disk; a RunError naming the file
// when that fails.
void SyncFile(const std::filesystem::path& file);

// Removes the temporaries beside `file` that a killed writer left behind. A writer
// holds a lock on its temporary while it lives, so a live one's stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);
// The same for every file of `folder` whose name `wanted` accepts (it is given the
// name of the file a temporary was to replace). Returns the temporaries removed.
std::vector<std::filesystem::path> RemoveLeftoverTemporariesIn(
    const std::filesystem::path& folder, const std::function<bool(const std::string&)>& wanted);

}  // namespace tt
