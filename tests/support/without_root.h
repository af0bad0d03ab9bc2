// Runs part of a test as a user that cannot write where it has no permission:
// the test machines run as root, for whom a read-only folder is writable. POSIX
// only.
#pragma once

#ifndef _WIN32

#include <functional>
#include <optional>
#include <string>

namespace tt::testing {

// Runs `action` in a child process, as "nobody" when this process is root, and
// returns the text it returned; nullopt when the child did not end normally.
std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& action);

}  // namespace tt::testing

#endif
