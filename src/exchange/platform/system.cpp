#include "exchange/platform/system.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace tt::platform {

namespace fs = std::filesystem;

#ifdef _WIN32

fs::path HomeFolder() {
  if (const wchar_t* home = _wgetenv(L"USERPROFILE"); home != nullptr && *home != L'\0')
    return home;
  return {};
}

fs::path RunningProgram() {
  wchar_t buffer[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  if (n > 0 && n < std::size(buffer)) return fs::path(buffer);
  return {};
}

bool MayWriteIn(const fs::path&) { return true; }

std::tm LocalTimeOf(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

bool SameEntryName(const fs::path& a, const fs::path& b) {
  const std::wstring& x = a.native();
  const std::wstring& y = b.native();
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

std::FILE* OpenFile(const fs::path& file, std::string_view mode) {
  return _wfopen(file.c_str(), std::wstring(mode.begin(), mode.end()).c_str());
}

bool SyncOpenFile(std::FILE* file) { return _commit(_fileno(file)) == 0; }

#else

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr) return user->pw_dir;
  return {};
}

fs::path RunningProgram() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe;
}

bool MayWriteIn(const fs::path& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

std::tm LocalTimeOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

bool SameEntryName(const fs::path& a, const fs::path& b) { return a == b; }

std::FILE* OpenFile(const fs::path& file, std::string_view mode) {
  return std::fopen(file.c_str(), std::string(mode).c_str());
}

bool SyncOpenFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

#endif

}  // namespace tt::platform
