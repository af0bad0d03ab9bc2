/*
 * Escapes text for HTML by walking the UTF-8 input one decoded sequence at a time. SequenceLength
 * checks and decodes each sequence, and Html decides what to emit for it. Five markup characters
 * become references, and control characters are replaced. Each malformed byte is also replaced.
 */
#include "import/html_text.h"

#include <cstdint>

namespace tt {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `p`, 0 when it is not one.
size_t SequenceLength(std::string_view text, size_t p, uint32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(p);
  size_t length = 0;
  // ASCII needs no continuation bytes and is accepted at once.
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (p + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(p + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(p + i) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

bool IsControl(uint32_t code) {
  // Both C0 controls and the range 0x7F to 0x9F are tested as decoded code points, so the two-byte
  // encodings of C1 controls are caught.
  return (code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string Html(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t p = 0; p < utf8.size();) {
    uint32_t code = 0;
    const size_t length = SequenceLength(utf8, p, code);
    if (length == 0) {
      out += kReplacement;
      // The walk moves past only one byte, so each bad byte gets its own replacement and decoding
      // starts again at the next byte.
      ++p;
      continue;
    }
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (IsControl(code))
          out += kReplacement;
        else
          out.append(utf8.substr(p, length));
    }
    p += length;
  }
  return out;
}

}  // namespace tt
