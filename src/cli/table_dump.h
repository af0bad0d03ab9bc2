// Prints a dBase table for people: its fields, then its rows, converted to UTF-8.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace tt::cli {

enum class DumpFormat { Tabs, Csv };

// Throws RunError when the file cannot be read.
void DumpTable(const std::filesystem::path& file, DumpFormat format, std::ostream& out);

}  // namespace tt::cli
