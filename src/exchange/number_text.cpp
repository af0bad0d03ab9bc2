#include "exchange/number_text.h"

#include "exchange/text_helpers.h"

namespace tt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Parts {
  bool negative = false;
  std::string whole;     // without leading zeros, may be empty
  std::string fraction;  // without trailing zeros, may be empty
};

std::optional<Parts> Split(std::string_view text) {
  Parts p;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) p.negative = text[i++] == '-';
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) p.whole += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) p.fraction += text[i++], ++digits;
  }
  if (i != text.size() || digits == 0) return std::nullopt;
  p.whole.erase(0, p.whole.find_first_not_of('0') == std::string::npos
                       ? p.whole.size()
                       : p.whole.find_first_not_of('0'));
  while (!p.fraction.empty() && p.fraction.back() == '0') p.fraction.pop_back();
  return p;
}

std::string Join(const Parts& p) {
  if (p.whole.empty() && p.fraction.empty()) return "0";
  std::string out = p.negative ? "-" : "";
  out += p.whole.empty() ? "0" : p.whole;
  if (!p.fraction.empty()) out += "." + p.fraction;
  return out;
}

// Adds one unit in the last place of a string of digits.
std::string Increment(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

Parts Round(Parts p, int decimals) {
  const size_t keep = static_cast<size_t>(decimals < 0 ? 0 : decimals);
  if (p.fraction.size() <= keep) return p;
  const bool up = p.fraction[keep] >= '5';
  std::string digits = p.whole + p.fraction.substr(0, keep);
  if (up) digits = Increment(digits);
  const size_t whole_length = digits.size() - keep;
  Parts r{p.negative, digits.substr(0, whole_length), digits.substr(whole_length)};
  return *Split(Join(r));  // strips the zeros the rounding left
}

}  // namespace

std::optional<std::string> CanonicalNumber(std::string_view text) {
  std::optional<Parts> p = Split(AllTrim(text));
  if (!p) return std::nullopt;
  return Join(*p);
}

std::string RoundNumber(std::string_view canonical, int decimals) {
  std::optional<Parts> p = Split(canonical);
  if (!p) return std::string(canonical);
  return Join(Round(*p, decimals));
}

std::optional<std::string> FixedNumber(std::string_view canonical, int width, int decimals) {
  std::optional<Parts> p = Split(canonical);
  if (!p) return std::nullopt;
  Parts r = Round(*p, decimals);
  const bool zero = r.whole.empty() && r.fraction.empty();
  std::string out = (r.negative && !zero) ? "-" : "";
  out += r.whole.empty() ? "0" : r.whole;
  if (decimals > 0) {
    r.fraction.resize(static_cast<size_t>(decimals), '0');
    out += "." + r.fraction;
  }
  if (static_cast<int>(out.size()) > width) return std::nullopt;
  return out;
}

bool IsWholeNumber(std::string_view canonical) {
  return canonical.find('.') == std::string_view::npos;
}

}  // namespace tt
