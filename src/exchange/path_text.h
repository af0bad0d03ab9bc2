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

// The path a UTF-8 text names (an argument, an answer). Building a path from a
// plain std::string would read it in the ANSI code page on Windows.
inline std::filesystem::path PathFromText(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The context of an error about a file, and optionally about one table in it.
inline ErrorContext FileContext(const std::filesystem::path& path, std::string section = {}) {
  ErrorContext context;
  context.file = PathText(path);
  context.section = std::move(section);
  return context;
}

// The context of an error about a folder.
inline ErrorContext FolderContext(const std::filesystem::path& path) {
  ErrorContext context;
  context.folder = PathText(path);
  return context;
}

}  // namespace tt
