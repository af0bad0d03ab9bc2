// Whether two paths lead to one file, as the system sees it: another spelling,
// a link, ".." or a relative path does not make another file. Folders on Windows
// ignore letter case; elsewhere two names that differ in case are two files.
#pragma once

#include <filesystem>

namespace tt {

// The same file where both exist; otherwise the same canonical path.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `path` lies inside `folder`, at any depth (not the folder itself).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// `path` made absolute, with links and dots resolved as far as it exists.
std::filesystem::path CanonicalPath(const std::filesystem::path& path);

}  // namespace tt
