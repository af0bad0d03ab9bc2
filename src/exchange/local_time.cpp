#include "exchange/local_time.h"

#include <charconv>

#include "exchange/platform/system.h"

namespace tt {

std::tm LocalNow() { return LocalTime(std::time(nullptr)); }

std::tm LocalTime(std::time_t when) { return platform::LocalTimeOf(when); }

std::string DateTimeText(const std::tm& when) {
  std::string text;
  const auto put = [&text](int value, size_t width, const char* after) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const size_t length = static_cast<size_t>(end - digits);
    if (length < width) text.append(width - length, '0');
    text.append(digits, length);
    text += after;
  };
  put(when.tm_mday, 2, "/");
  put(when.tm_mon + 1, 2, "/");
  put(when.tm_year + 1900, 4, " ");
  put(when.tm_hour, 2, ":");
  put(when.tm_min, 2, ":");
  put(when.tm_sec, 2, "");
  return text;
}

}  // namespace tt
