// A path as UTF-8 text, for messages. On Windows the native form is UTF-16.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/error.h"

namespace tt {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The context of an error about a file, and optionally about one table in it.
inline ErrorContext FileContext(const std::filesystem::path& path, std::string section = {}) {
  ErrorContext context;
  context.file = PathText(path);
  context.section = std::move(section);
  return context;
}

}  // namespace tt
