// The levels file of the batch tool: what a user would type in the course dialog.
// UTF-8 text; first line "CLAVE;NIVEL;CURSO"; then one course a line. Blank lines
// are ignored; a byte-order mark and CR LF line ends are accepted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt::cli {

struct LevelLine {
  std::string clave;  // UTF-8, surrounding blanks removed
  std::string nivel;
  std::string curso;
  int line = 0;  // line number in the file, from 1
};

// Throws RunError naming the file and line for a missing file, a wrong first line,
// or a line that does not have exactly three fields.
std::vector<LevelLine> ReadLevelsFile(const std::filesystem::path& file);

}  // namespace tt::cli
