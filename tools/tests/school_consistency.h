// Checks that a school's three files (Séneca document, planning document, levels
// file) fit together the way a full export and import need: every key one part
// names exists where it points, positions hold what the steps read there, and no
// value would be cut by the working tables.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt::testing {

// One line per problem found (empty when the files fit together). Parse errors of
// the documents are reported as problems too.
std::vector<std::string> CheckSchool(const std::filesystem::path& seneca,
                                     const std::filesystem::path& planning,
                                     const std::filesystem::path& levels);

}  // namespace tt::testing
