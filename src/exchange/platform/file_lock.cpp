#include "exchange/file_lock.h"

#include "exchange/error.h"
#include "exchange/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tt {
namespace {

[[noreturn]] void CannotOpen(const std::filesystem::path& file) {
  throw RunError("No se puede abrir el archivo " + PathText(file.filename()), FileContext(file));
}

[[noreturn]] void NotARegularFile(const std::filesystem::path& file) {
  throw RunError("No se puede abrir el archivo " + PathText(file.filename()) +
                     ": no es un archivo normal (bórrelo o cámbielo de nombre)",
                 FileContext(file));
}

// Far past the end of any dBase file (they stop at 2 GiB): byte 0x7FFFFFFF00000000.
constexpr uint32_t kLockOffsetHigh = 0x7FFFFFFF;

}  // namespace

#ifdef _WIN32

namespace {

// Takes the lock on an open handle; false, with the handle closed, when another
// holds it.
bool LockOrClose(HANDLE handle, const std::filesystem::path& file) {
  OVERLAPPED where{};
  where.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
    return true;
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return false;
  CannotOpen(file);
}

}  // namespace

std::unique_ptr<FileLock> FileLock::TryLock(const std::filesystem::path& file) {
  // Sharing reading only: a program that opens the table to change it is kept
  // out by Windows itself, whether or not it asks for the lock.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) return nullptr;
    CannotOpen(file);
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    NotARegularFile(file);
  }
  if (!LockOrClose(handle, file)) return nullptr;
  return std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<intptr_t>(handle)));
}

FileLock::ClaimAttempt FileLock::TryLockOwnFile(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    NotARegularFile(file);
  // Opened to write, sharing reading only: a second run, of this version or an
  // earlier one, is refused at the opening already.
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
      return {Claim::Held, nullptr};
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
      return {Claim::ReadOnly, nullptr};
    CannotOpen(file);
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    NotARegularFile(file);
  }
  if (!LockOrClose(handle, file)) return {Claim::Held, nullptr};
  return {Claim::Taken,
          std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<intptr_t>(handle)))};
}

bool FileLock::HeldFileCanMove() { return false; }

FileLock::~FileLock() {
  HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED where{};
  where.OffsetHigh = kLockOffsetHigh;
  UnlockFileEx(handle, 0, 1, 0, &where);
  CloseHandle(handle);
}

#else

namespace {

static_assert(sizeof(off_t) >= 8, "the locked byte lies beyond 32-bit offsets");
constexpr off_t kLockOffset = static_cast<off_t>(kLockOffsetHigh) << 32;

bool CannotWrite(int error) { return error == EACCES || error == EROFS || error == EPERM; }

// Close-on-exec: a child process must not inherit the lock. Non-blocking: opening
// a pipe must not wait for a writer.
int OpenForLock(const std::filesystem::path& file, int flags) {
  int fd;
  do {
    fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsRegular(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// An open-file-description lock: the same byte that LockFileEx takes, and a lock
// that belongs to this open of the file alone. -1 when another holds it.
int LockOrClose(int fd, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kLockOffset;
  range.l_len = 1;
  int result;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &range);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  const int error = errno;
  ::close(fd);
  return error == EAGAIN || error == EACCES ? -1 : error;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::TryLock(const std::filesystem::path& file) {
  // A write lock needs a file open for writing. A file that cannot be written is
  // only ever read: a read lock on it still keeps out any program that locks it
  // to write.
  short type = F_WRLCK;
  int fd = OpenForLock(file, O_RDWR);
  if (fd < 0 && CannotWrite(errno)) {
    type = F_RDLCK;
    fd = OpenForLock(file, O_RDONLY);
  }
  if (fd < 0) CannotOpen(file);
  if (!IsRegular(fd)) {
    ::close(fd);
    NotARegularFile(file);
  }
  const int result = LockOrClose(fd, type);
  if (result < 0) return nullptr;
  if (result > 0) CannotOpen(file);
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::ClaimAttempt FileLock::TryLockOwnFile(const std::filesystem::path& file) {
  const int fd = OpenForLock(file, O_RDWR | O_CREAT | O_NOFOLLOW);
  if (fd < 0) {
    const int error = errno;
    if (CannotWrite(error)) return {Claim::ReadOnly, nullptr};
    // A link (not followed), a folder, or a socket.
    if (error == ELOOP || error == EISDIR || error == ENXIO) NotARegularFile(file);
    CannotOpen(file);
  }
  if (!IsRegular(fd)) {
    ::close(fd);
    NotARegularFile(file);
  }
  const int result = LockOrClose(fd, F_WRLCK);
  if (result < 0) return {Claim::Held, nullptr};
  if (result > 0) CannotOpen(file);
  return {Claim::Taken, std::unique_ptr<FileLock>(new FileLock(fd))};
}

bool FileLock::HeldFileCanMove() { return true; }

FileLock::~FileLock() { ::close(static_cast<int>(handle_)); }

#endif

}  // namespace tt
