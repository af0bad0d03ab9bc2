// The levels file: what a person would type in the course dialog, kept in a text
// file that the batch tool reads and the dialog loads and saves. UTF-8; first
// line "CLAVE;NIVEL;CURSO"; then one course a line. Blank lines are ignored; a
// byte-order mark and CR LF line ends are accepted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/export_interlocutor.h"

namespace tt {

struct LevelLine {
  std::string clave;  // UTF-8, surrounding blanks removed
  std::string nivel;
  std::string curso;
  int line = 0;  // line number in the file, from 1
};

// The whole file, or a RunError naming the file and line for a missing file, a
// wrong first line, a line that does not have exactly three fields or is not
// UTF-8: a caller never acts on part of a bad file.
std::vector<LevelLine> ReadLevelsFile(const std::filesystem::path& file);

// Writes the level and course of every row, replacing `file` as a whole. A
// value holding ';' or a line end could not be read back: RunError naming the
// course, and the file is left as it was.
void WriteLevelsFile(const std::filesystem::path& file, const std::vector<CourseRow>& rows);

// A key given on more than one line: the last of `lines` is the one that counts.
struct RepeatedKey {
  std::string clave;
  std::vector<int> lines;  // line numbers in the file, in order
};
// Every key given more than once, in the order of their first lines.
std::vector<RepeatedKey> RepeatedKeys(const std::vector<LevelLine>& lines);

// The warning the course dialog gives about characters the tables cannot store
// (each turns into "?"), for the levels and courses of the file; nullopt when
// every one can be stored.
std::optional<std::string> UnstorableWarning(const std::vector<LevelLine>& lines);

// The lines whose key is no course of the editor.
std::vector<LevelLine> UnknownKeys(const CourseEditor& editor, const std::vector<LevelLine>& lines);
// Gives every course the level and course of each line with its key, in file
// order (a later line of the same key wins). Returns the number of courses set.
size_t ApplyLevels(CourseEditor& editor, const std::vector<LevelLine>& lines);

}  // namespace tt
