#include "support/open_elsewhere.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tt::testing {

OpenElsewhere::OpenElsewhere(const std::filesystem::path& file) {
  // The pipe closes at the exec: once it reads as ended, the other process is
  // `sleep`, with the file open.
  int exec_done[2];
  if (pipe2(exec_done, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    // Only calls that are safe after fork; the file's descriptor outlives the exec.
    const char failed = 1;
    if (open(file.c_str(), O_RDONLY) >= 0)
      execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
    (void)!write(exec_done[1], &failed, 1);
    _exit(1);
  }
  close(exec_done[1]);
  char failed = 0;
  ssize_t got;
  do {
    got = read(exec_done[0], &failed, 1);
  } while (got < 0 && errno == EINTR);
  close(exec_done[0]);
  if (child <= 0) return;
  process_ = child;
  if (got != 0) {
    kill(process_, SIGKILL);
    waitpid(process_, nullptr, 0);
    process_ = -1;
  }
}

OpenElsewhere::~OpenElsewhere() {
  if (process_ <= 0) return;
  kill(process_, SIGKILL);
  waitpid(process_, nullptr, 0);
}

}  // namespace tt::testing

#endif
