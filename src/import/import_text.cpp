/*
 * Pure text helpers for the import: dropping one leading '#' from a code, parsing whole numbers
 * through the shared canonical number form, and turning hh:mm into minutes by parsing each
 * two-character end.
 */
#include "import/import_text.h"

#include <charconv>

#include "exchange/number_text.h"
#include "exchange/text_helpers.h"

namespace tt {

std::string QuitarAlmohadilla(std::string_view code) {
  if (!code.empty() && code.front() == '#') code.remove_prefix(1);
  return std::string(code);
}

std::optional<long long> WholeNumber(std::string_view text) {
  std::optional<std::string> canonical = CanonicalNumber(text);
  if (!canonical || !IsWholeNumber(*canonical)) return std::nullopt;
  long long value = 0;
  const char* begin = canonical->data();
  const char* end = begin + canonical->size();
  // from_chars must consume the whole canonical text, and an out-of-range value sets ec, so both
  // give nullopt.
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<long long> MinutesOfTime(std::string_view time) {
  std::string t(time);
  // Only one zero is added: "830" becomes "0830", and Left and Right give "08" and "30".
  if (t.size() < 5) t.insert(t.begin(), '0');
  std::optional<long long> hours = WholeNumber(Left(t, 2));
  std::optional<long long> minutes = WholeNumber(Right(t, 2));
  if (!hours || !minutes) return std::nullopt;
  return *hours * 60 + *minutes;
}

}  // namespace tt
