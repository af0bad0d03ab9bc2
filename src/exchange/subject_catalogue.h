// Where the subject catalogue lies: both front ends look for it the same way.
#pragma once

#include <filesystem>

namespace tt {

// SENEMATERIAS.DBF in `folder` (normally the program's own), whatever the letter
// case of the stored name; the upper-case name when there is none, so that the
// export's message names the file it looked for.
std::filesystem::path SubjectCatalogueIn(const std::filesystem::path& folder);

}  // namespace tt
