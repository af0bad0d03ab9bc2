#include "exchange/file_time.h"

#include <system_error>

namespace tt {

std::optional<FileTime> LastModified(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return std::chrono::time_point_cast<FileTime::duration>(std::chrono::file_clock::to_sys(written));
}

}  // namespace tt
