// Which other programs have a file open, as far as the system shows it to an
// ordinary program. On Linux the open files of every process are listed under
// /proc, those of Wine programs included, whose Windows share modes Linux itself
// does not enforce: a file a Wine program holds could be moved away under it. On
// Windows the system refuses to replace a file another program holds, so nothing
// is looked for there and the answer is always empty.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt {

struct FileHolder {
  std::filesystem::path file;  // one of the files asked about, as given
  std::string program;         // a Wine program's .exe, else the process name
  long process = 0;            // its process id
};

// The processes other than this one that have one of `files` open, in no set
// order. Files are compared as the system identifies them (device and inode), so
// another spelling of a path, or a file renamed since it was opened, still counts.
// Files that do not exist, and processes whose open files this one may not see
// (another user's), are passed over.
std::vector<FileHolder> OtherHolders(const std::vector<std::filesystem::path>& files);

// "tempolix.exe, cat": the programs holding `file` among `holders`, each once.
// A Wine program named by its .exe makes the Wine server that also holds the file
// for it needless to name.
std::string HolderNames(const std::vector<FileHolder>& holders, const std::filesystem::path& file);

}  // namespace tt
