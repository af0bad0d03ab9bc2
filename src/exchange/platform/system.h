// What the core asks of the operating system, where the two editions differ.
// This folder is the one place of the core that looks at which system it is
// built for; the rest asks kWindows or calls these.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace tt::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// The user's home folder: $HOME when set, else the user's entry in the system's
// list of users (on Windows, %USERPROFILE%). Empty when neither says.
std::filesystem::path HomeFolder();

// The running program's own file; empty when the system does not say.
std::filesystem::path RunningProgram();

// Whether this process may create files in `folder` (always true on Windows,
// where a program folder that refuses is found out by writing).
bool MayWriteIn(const std::filesystem::path& folder);

// The local broken-down time of `when`.
std::tm LocalTimeOf(std::time_t when);

// Whether two names of one folder entry are the same name as the file system
// compares them (on Windows regardless of letter case).
bool SameEntryName(const std::filesystem::path& a, const std::filesystem::path& b);

// fopen for a path in the system's own encoding; `mode` in ASCII.
std::FILE* OpenFile(const std::filesystem::path& file, std::string_view mode);

// Sends what the system holds of an open file to the disk; false on failure.
bool SyncOpenFile(std::FILE* file);

}  // namespace tt::platform
