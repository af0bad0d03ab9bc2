#include "exchange/same_file.h"

#include <system_error>

#ifdef _WIN32
#include <wchar.h>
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
#ifdef _WIN32
  // The file identity that equivalent() needs is not there with every runtime:
  // where the files would be, letter case aside, as NTFS names them.
  return _wcsicmp(Where(a).c_str(), Where(b).c_str()) == 0;
#else
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return Where(a) == Where(b);
#endif
}

}  // namespace tt
