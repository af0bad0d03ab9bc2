#include "exchange/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/error.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/platform/system.h"

namespace tt {
namespace {

// ".NAME.<digits>.tmp" beside NAME.
std::string TemporaryPrefix(const std::filesystem::path& file) {
  return "." + PathText(file.filename()) + ".";
}

// The name of the file that `candidate`, a temporary ".NAME.<digits>.tmp", was to
// replace; empty when it is no such temporary.
std::string TargetOfTemporary(const std::filesystem::path& candidate) {
  const std::string name = PathText(candidate.filename());
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= 1 + kSuffix.size() || name.front() != '.' || !name.ends_with(kSuffix))
    return {};
  const std::string middle = name.substr(1, name.size() - 1 - kSuffix.size());
  const size_t dot = middle.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size()) return {};
  if (middle.find_first_not_of("0123456789", dot + 1) != std::string::npos) return {};
  return middle.substr(0, dot);
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  return file.parent_path() /
         std::filesystem::path(TemporaryPrefix(file) + std::to_string(random()) + ".tmp");
}

// Flushes, to the disk when asked, and closes; false on any failure.
bool FlushAndClose(std::FILE* out, Sync sync) {
  bool ok = std::fflush(out) == 0;
  if (sync == Sync::Now) ok = platform::SyncOpenFile(out) && ok;
  return std::fclose(out) == 0 && ok;
}

constexpr const char* kNoSpace = "falta espacio o el disco no responde";

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& file)
    : file_(file), temporary_(TemporaryBeside(file)) {
  out_ = platform::OpenFile(temporary_, "wb");
  if (out_ == nullptr) {
    throw RunError("No se puede escribir el archivo " + PathText(file_.filename()) +
                       ": no se puede crear en su carpeta",
                   FileContext(file_));
  }
  // Says "alive" to RemoveLeftoverTemporaries. Where the system refuses a second
  // open of a file being written (Windows) the refusal says it already.
  try {
    alive_ = FileLock::TryLock(temporary_);
  } catch (const RunError&) {
  }
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Abandon() noexcept {
  if (out_ != nullptr) {
    std::fclose(out_);
    out_ = nullptr;
  }
  alive_.reset();
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }
}

void AtomicFileWriter::Fail(const char* why) {
  Abandon();
  throw RunError("No se puede escribir el archivo " + PathText(file_.filename()) + ": " + why,
                 FileContext(file_));
}

void AtomicFileWriter::Append(std::string_view bytes) {
  if (out_ == nullptr) Fail(kNoSpace);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) Fail(kNoSpace);
}

void AtomicFileWriter::Commit(Sync sync) {
  if (out_ == nullptr) Fail(kNoSpace);
  std::FILE* out = out_;
  out_ = nullptr;
  if (!FlushAndClose(out, sync)) Fail(kNoSpace);
  std::error_code error;
  std::filesystem::rename(temporary_, file_, error);
  if (error) Fail("no se puede reemplazar el archivo anterior");
  temporary_.clear();
  alive_.reset();
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, Sync sync) {
  AtomicFileWriter writer(file);
  writer.Append(bytes);
  writer.Commit(sync);
}

void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::FILE* in = platform::OpenFile(from, "rb");
  if (in == nullptr) {
    throw RunError(
        "No se puede leer el archivo " + PathText(from.filename()) + ": no se puede abrir",
        FileContext(from));
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(in, std::fclose);
  AtomicFileWriter writer(to);
  std::vector<char> buffer(1 << 16);
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), in))
    writer.Append(std::string_view(buffer.data(), n));
  if (std::ferror(in)) {
    throw RunError(
        "No se puede leer el archivo " + PathText(from.filename()) + ": el disco no responde",
        FileContext(from));
  }
  writer.Commit();
}

void SyncFile(const std::filesystem::path& file) {
  // Opened for update: Windows flushes only a handle that may write.
  std::FILE* open = platform::OpenFile(file, "r+b");
  if (open == nullptr) {
    throw RunError(
        "No se puede escribir el archivo " + PathText(file.filename()) + ": no se puede abrir",
        FileContext(file));
  }
  const bool synced = platform::SyncOpenFile(open);
  if (std::fclose(open) != 0 || !synced) {
    throw RunError("No se puede escribir el archivo " + PathText(file.filename()) + ": " + kNoSpace,
                   FileContext(file));
  }
}

std::vector<std::filesystem::path> RemoveLeftoverTemporariesIn(
    const std::filesystem::path& folder, const std::function<bool(const std::string&)>& wanted) {
  std::vector<std::filesystem::path> leftovers;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string target = TargetOfTemporary(it->path());
    if (!target.empty() && wanted(target)) leftovers.push_back(it->path());
  }
  std::sort(leftovers.begin(), leftovers.end());
  std::vector<std::filesystem::path> removed;
  for (const std::filesystem::path& leftover : leftovers) {
    std::unique_ptr<FileLock> unused;
    try {
      unused = FileLock::TryLock(leftover);
    } catch (const RunError&) {
      continue;
    }
    if (unused == nullptr) continue;  // its writer is still at work
    unused.reset();
    std::error_code failed;
    if (std::filesystem::remove(leftover, failed)) removed.push_back(leftover);
  }
  return removed;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
  const std::string name = PathText(file.filename());
  RemoveLeftoverTemporariesIn(file.parent_path(),
                              [&](const std::string& target) { return target == name; });
}

}  // namespace tt
