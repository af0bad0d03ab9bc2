#include "exchange/file_lock.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace tt {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The byte the Windows edition locks with LockFileEx. Wine keeps such a lock as
// a traditional POSIX record lock of its server process: read-only when the
// handle only reads, for writing otherwise.
constexpr off_t kWindowsByte = off_t{0x7FFFFFFF} << 32;

// In a child process: a traditional record lock of `type` on the byte, as Wine's
// server takes it for a Windows program. Calls only what is safe after fork.
bool LockWindowsByte(const fs::path& file, short type) {
  const int fd = open(file.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kWindowsByte;
  range.l_len = 1;
  return fd >= 0 && fcntl(fd, F_SETLK, &range) == 0;
}

// Whether another process could take such a lock now.
bool OtherProcessCouldLock(const fs::path& file, short type) {
  const pid_t child = fork();
  if (child == 0) _exit(LockWindowsByte(file, type) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process holding a traditional record lock of `type` on the byte until it is
// killed, as Wine's server does while a Windows program holds the lock.
class OtherProcessLock {
 public:
  OtherProcessLock(const fs::path& file, short type) {
    int ready[2];
    if (pipe(ready) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      const char locked = LockWindowsByte(file, type) ? 1 : 0;
      (void)!write(ready[1], &locked, 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char locked = 0;
    locked_ = read(ready[0], &locked, 1) == 1 && locked == 1;
    close(ready[0]);
  }
  ~OtherProcessLock() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  bool locked() const { return locked_; }

 private:
  pid_t child_ = -1;
  bool locked_ = false;
};

TEST(FileLockTest, TheLockIsSeenByTheWindowsEditionsLockAndSeesIt) {
  testing::TempFolder folder;
  const fs::path file = folder.Write("PROFT.DBF", "tabla");
  for (short type : {F_RDLCK, F_WRLCK}) {
    SCOPED_TRACE(type == F_RDLCK ? "read lock" : "write lock");
    {
      std::unique_ptr<FileLock> ours = FileLock::TryLock(file);
      ASSERT_NE(ours, nullptr);
      EXPECT_FALSE(OtherProcessCouldLock(file, type));
    }
    EXPECT_TRUE(OtherProcessCouldLock(file, type));
    {
      OtherProcessLock theirs(file, type);
      ASSERT_TRUE(theirs.locked());
      EXPECT_EQ(FileLock::TryLock(file), nullptr);
      EXPECT_EQ(FileLock::TryLockOwnFile(file).claim, FileLock::Claim::Held);
    }
    EXPECT_NE(FileLock::TryLock(file), nullptr);
  }
}
#endif

TEST(FileLockTest, AnOwnLockFileIsMadeWhenMissingAndHeldOnce) {
  testing::TempFolder folder;
  const fs::path file = folder / "transtesmora.lock";
  FileLock::ClaimAttempt first = FileLock::TryLockOwnFile(file);
  EXPECT_EQ(first.claim, FileLock::Claim::Taken);
  ASSERT_NE(first.lock, nullptr);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(FileLock::TryLockOwnFile(file).claim, FileLock::Claim::Held);
  first.lock.reset();
  EXPECT_EQ(FileLock::TryLockOwnFile(file).claim, FileLock::Claim::Taken);
}

}  // namespace
}  // namespace tt
