// The C locale of a Spanish desktop for the life of the object, as the desktop
// program takes it from the user at start-up: numbers with a decimal comma. The
// locale must have been generated (scripts/install-deps.sh does it on Debian).
#pragma once

#include <clocale>
#include <string>

namespace tt::testing {

class SpanishLocale {
 public:
  SpanishLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es-ES", "Spanish_Spain.1252"}) {
      if (std::setlocale(LC_ALL, name)) {
        active_ = true;
        break;
      }
    }
  }
  ~SpanishLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  SpanishLocale(const SpanishLocale&) = delete;
  SpanishLocale& operator=(const SpanishLocale&) = delete;

  // True when the locale was found and writes numbers with a decimal comma.
  bool active() const { return active_ && std::string(std::localeconv()->decimal_point) == ","; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace tt::testing
