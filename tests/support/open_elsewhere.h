// Another process that keeps a file open, neither locking it nor caring for our
// locks, until the object goes: how a Wine program or `cat` looks from here.
// POSIX only.
#pragma once

#ifndef _WIN32

#include <sys/types.h>

#include <filesystem>

namespace tt::testing {

class OpenElsewhere {
 public:
  // Returns once the file is open in the other process, which then is `sleep`.
  explicit OpenElsewhere(const std::filesystem::path& file);
  ~OpenElsewhere();  // ends the process
  OpenElsewhere(const OpenElsewhere&) = delete;
  OpenElsewhere& operator=(const OpenElsewhere&) = delete;

  bool ok() const { return process_ > 0; }

 private:
  pid_t process_ = -1;
};

}  // namespace tt::testing

#endif
