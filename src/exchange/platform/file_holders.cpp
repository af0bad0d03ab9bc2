#include "exchange/file_holders.h"

#include <algorithm>
#include <charconv>

#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <utility>
#endif

namespace tt {
namespace {

// What the Wine server is called when it holds a file for a Wine program.
constexpr const char* kWineServerName = "un programa de Wine";

}  // namespace

std::string HolderNames(const std::vector<FileHolder>& holders, const std::filesystem::path& file) {
  std::vector<std::string> names;
  bool wine_program = false;
  for (const FileHolder& holder : holders) {
    if (holder.file != file) continue;
    if (std::find(names.begin(), names.end(), holder.program) == names.end())
      names.push_back(holder.program);
    if (UpperAscii(holder.program).ends_with(".EXE")) wine_program = true;
  }
  if (wine_program) std::erase(names, std::string(kWineServerName));
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

#ifdef _WIN32

std::vector<FileHolder> OtherHolders(const std::vector<std::filesystem::path>&) { return {}; }

#else

namespace {

using Identity = std::pair<dev_t, ino_t>;

// Up to `limit` bytes of a small file of /proc; empty when it cannot be read.
std::string ReadProcFile(const std::string& path, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes(limit, '\0');
  size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

// Wine starts a Windows program with its Windows path as the first argument: the
// name a person knows it by is that path's last part.
std::string ProgramName(const std::string& process) {
  const std::string command = ReadProcFile("/proc/" + process + "/cmdline", 4096);
  const std::string first = command.substr(0, command.find('\0'));
  if (UpperAscii(first).ends_with(".EXE")) {
    const size_t slash = first.find_last_of("\\/");
    return slash == std::string::npos ? first : first.substr(slash + 1);
  }
  std::string name = ReadProcFile("/proc/" + process + "/comm", 64);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
  if (name.starts_with("wineserver")) return kWineServerName;  // wineserver64 on 64-bit systems
  return name.empty() ? "proceso " + process : name;
}

// The wanted files among the open files of one process, by their index in `files`.
std::set<size_t> HeldBy(const std::string& process, const std::map<Identity, size_t>& wanted) {
  std::set<size_t> held;
  const int folder =
      ::open(("/proc/" + process + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return held;  // gone, or another user's
  DIR* entries = ::fdopendir(folder);
  if (entries == nullptr) {
    ::close(folder);
    return held;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (entry->d_name[0] == '.') continue;
    // Each entry is a link to what the descriptor has open: following it reaches
    // the file itself, wherever it has been moved since.
    struct stat status {};
    if (::fstatat(::dirfd(entries), entry->d_name, &status, 0) != 0) continue;
    if (auto it = wanted.find({status.st_dev, status.st_ino}); it != wanted.end())
      held.insert(it->second);
  }
  ::closedir(entries);
  return held;
}

bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (const char* p = name; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

}  // namespace

std::vector<FileHolder> OtherHolders(const std::vector<std::filesystem::path>& files) {
  std::map<Identity, size_t> wanted;
  for (size_t i = 0; i < files.size(); ++i) {
    struct stat status {};
    if (::stat(files[i].c_str(), &status) == 0 && S_ISREG(status.st_mode))
      wanted.emplace(Identity{status.st_dev, status.st_ino}, i);
  }
  std::vector<FileHolder> holders;
  if (wanted.empty()) return holders;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return holders;
  const std::string self = std::to_string(::getpid());
  while (const dirent* entry = ::readdir(processes)) {
    if (!IsProcessId(entry->d_name) || self == entry->d_name) continue;
    const std::string process = entry->d_name;
    const std::set<size_t> held = HeldBy(process, wanted);
    if (held.empty()) continue;
    const std::string program = ProgramName(process);
    long id = 0;
    std::from_chars(process.data(), process.data() + process.size(), id);
    for (size_t index : held) holders.push_back({files[index], program, id});
  }
  ::closedir(processes);
  return holders;
}

#endif

}  // namespace tt
