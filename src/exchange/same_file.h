// Whether two paths name the same file as the system sees it: through links and
// "..", and on Windows whatever the letter case (there, by where the files are:
// a hard link to a file is not seen as the file). A file that does not exist yet
// is compared by where it would be.
#pragma once

#include <filesystem>

namespace tt {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tt
