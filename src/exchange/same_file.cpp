#include "exchange/same_file.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tt {
namespace {

std::filesystem::path Where(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path where = std::filesystem::weakly_canonical(p, ec);
  if (ec) where = std::filesystem::absolute(p, ec).lexically_normal();
  return where;
}

}  // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
#ifdef _WIN32
  // NTFS names differ in case only in what they show.
  const std::wstring x = Where(a).native(), y = Where(b).native();
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
#else
  return Where(a) == Where(b);
#endif
}

}  // namespace tt
