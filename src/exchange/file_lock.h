// An exclusive OS lock on a file, held while the object lives. It keeps another
// program instance out of a table this one has open, and a second run out of a
// working folder. Both editions lock the same byte, one far past any data, so
// that reading the file through other handles still works and a run of each
// edition on one folder sees the other's lock (Wine turns LockFileEx into a
// POSIX record lock on that byte): an open-file-description record lock on POSIX
// (per open of the file, so a second open in the same process conflicts too),
// LockFileEx on Windows (the handle shares reading only, so a program opening
// the file to write is refused too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace tt {

class FileLock {
 public:
  // Locks `file`. Returns nullptr when the lock is held elsewhere; a file that
  // cannot be opened, or that is no regular file, is a RunError naming it.
  static std::unique_ptr<FileLock> TryLock(const std::filesystem::path& file);

  // How an attempt on a folder's own lock file ended.
  enum class Claim { Taken, Held, ReadOnly };
  struct ClaimAttempt {
    Claim claim;
    std::unique_ptr<FileLock> lock;  // set when Taken
  };
  // Locks a lock file of the program's own, creating it when missing. A link is
  // never followed and anything but a regular file is refused (RunError naming
  // it), so that the lock can neither hang on a pipe nor create a file elsewhere.
  // ReadOnly when the folder (or the file) refuses to be written.
  static ClaimAttempt TryLockOwnFile(const std::filesystem::path& file);

  // Whether a file can be renamed while this lock holds it (not on Windows,
  // where a caller that moves files must let go of their locks first).
  static bool HeldFileCanMove();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // releases the lock

 private:
  explicit FileLock(intptr_t handle) : handle_(handle) {}
  intptr_t handle_;  // file descriptor, or HANDLE on Windows
};

}  // namespace tt
