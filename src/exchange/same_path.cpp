#include "exchange/same_path.h"

#include <system_error>

#include "exchange/platform/system.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

// Both canonical: whether `path` is `folder` itself or inside it.
bool StartsWith(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (const fs::path& part : folder) {
    if (part.empty()) continue;  // a trailing separator
    if (p == path.end() || !platform::SameEntryName(*p, part)) return false;
    ++p;
  }
  return true;
}

}  // namespace

fs::path CanonicalPath(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
  const fs::path x = CanonicalPath(a);
  const fs::path y = CanonicalPath(b);
  return StartsWith(x, y) && StartsWith(y, x);
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path x = CanonicalPath(path);
  const fs::path y = CanonicalPath(folder);
  return StartsWith(x, y) && !StartsWith(y, x);
}

}  // namespace tt
