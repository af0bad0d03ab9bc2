// Whether two paths name the same file as the system sees it: through links and
// "..", and on Windows whatever the letter case. A file that does not exist yet
// is compared by where it would be.
#pragma once

#include <filesystem>

namespace tt {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tt
