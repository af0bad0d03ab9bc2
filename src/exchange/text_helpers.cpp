/*
 * Byte-wise trimming, slicing, picking and case-folding of single-byte text, each function
 * building a new string from a string_view. Case-insensitive comparison and the folded key share
 * one byte mapping, FoldByte, so two texts that EqualsIgnoreCase calls equal always give the same
 * FoldCase result.
 */
#include "exchange/text_helpers.h"

namespace tt {

std::string LTrim(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string RTrim(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// RTrim runs first, and its returned string lives until the end of the full expression, so the
// view LTrim takes stays valid.
std::string AllTrim(std::string_view text) { return LTrim(RTrim(text)); }

std::string Left(std::string_view text, long n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view text, long n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - static_cast<size_t>(n)));
}

std::string SoloMayusculas(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') out += c;
  }
  return out;
}

std::string Iniciales(std::string_view text) {
  std::string out;
  // The loop stops one short of the end, so a trailing space adds nothing, and the first word's
  // initial is not taken: "ab cd" gives "c".
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ') out += text[i + 1];
  }
  return out;
}

bool IsBlank(std::string_view text) {
  // Empty text has no non-space byte, so it counts as blank.
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

namespace {
unsigned char FoldByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Shifts the accented capitals by 32 but skips 0xD7, so 0xD7 and 0xF7 stay apart; for example,
  // 0xC1 folds to 0xE1.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);  // Š Œ Ž
  if (c == 0x9F) return 0xFF;                                                          // Ÿ
  return c;
}
}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace tt
