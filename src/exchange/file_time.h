// When a file's contents last changed, as a moment that compares across files and
// converts to local time.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace tt {

using FileTime = std::chrono::system_clock::time_point;

// nullopt when the file does not exist or its time cannot be read.
std::optional<FileTime> LastModified(const std::filesystem::path& file);

}  // namespace tt
