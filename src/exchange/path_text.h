// A path as UTF-8 text, for messages. On Windows the native form is UTF-16.
#pragma once

#include <filesystem>
#include <string>

namespace tt {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tt
