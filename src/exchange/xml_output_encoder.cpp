#include "exchange/xml_output_encoder.h"

#include <libxml/encoding.h>
#include <libxml/xmlIO.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/xml_parse.h"

namespace tt {
namespace {

[[noreturn]] void CannotEncode(const std::string& encoding, const std::string& file) {
  throw RunError("No se puede escribir el documento en la codificación " + encoding,
                 ErrorContext{file});
}

// The code point of the character starting at `p` (valid UTF-8), moving past it.
uint32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const unsigned char lead = *p++;
  const int extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  uint32_t cp = lead & (0x3Fu >> extra);
  for (int k = 0; k < extra && p < end; ++k) cp = (cp << 6) | (*p++ & 0x3Fu);
  return cp;
}

// A one-byte encoding: ASCII runs are copied whole; any other character becomes
// its byte, or a reference where `byte_of` answers -1, as libxml2 writes it.
template <typename ByteOf>
void EncodeSingleByte(std::string_view utf8, std::string& out, ByteOf byte_of) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const auto* run = p;
    while (p < end && *p < 0x80) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == end) break;
    const uint32_t cp = NextCodePoint(p, end);
    const int byte = byte_of(cp);
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else {
      out += "&#";
      out += std::to_string(cp);
      out += ';';
    }
  }
}

int WriteToString(void* context, const char* bytes, int length) {
  static_cast<std::string*>(context)->append(bytes, static_cast<size_t>(length));
  return length;
}

}  // namespace

// libxml2's own output buffer, which owns the converter and makes the references.
struct XmlOutputEncoder::Library {
  std::string encoded;  // what the converter gave and Encode has not yet handed on
  xmlOutputBufferPtr buffer = nullptr;
  ~Library() {
    if (buffer != nullptr) xmlOutputBufferClose(buffer);
  }
};

XmlOutputEncoder::XmlOutputEncoder(std::string_view encoding, std::string file)
    : name_(encoding), file_(std::move(file)) {
  InitXmlLibrary();
  // The look-up libxml2's serialiser makes, so both agree on what a name means.
  xmlCharEncodingHandlerPtr handler =
      name_.find('\0') == std::string::npos ? xmlFindCharEncodingHandler(name_.c_str()) : nullptr;
  if (handler == nullptr || handler->name == nullptr) CannotEncode(name_, file_);
  const std::string found = handler->name;
  if (found == "UTF-8" || found == "ISO-8859-1" || found == "WINDOWS-1252") {
    kind_ = found == "UTF-8"        ? Kind::Utf8
            : found == "ISO-8859-1" ? Kind::Latin1
                                    : Kind::Windows1252;
    xmlCharEncCloseFunc(handler);  // a registered converter: nothing is freed
    return;
  }
  kind_ = Kind::Library;
  library_ = std::make_unique<Library>();
  library_->buffer = xmlOutputBufferCreateIO(WriteToString, nullptr, &library_->encoded, handler);
  if (library_->buffer == nullptr) {
    xmlCharEncCloseFunc(handler);
    CannotEncode(name_, file_);
  }
}

XmlOutputEncoder::~XmlOutputEncoder() = default;

void XmlOutputEncoder::Encode(std::string_view utf8, std::string& out) {
  switch (kind_) {
    case Kind::Utf8:
      out.append(utf8);
      return;
    case Kind::Latin1:
      EncodeSingleByte(utf8, out,
                       [](uint32_t cp) { return cp < 0x100 ? static_cast<int>(cp) : -1; });
      return;
    case Kind::Windows1252:
      EncodeSingleByte(utf8, out, Cp1252Byte);
      return;
    case Kind::Library:
      break;
  }
  while (!utf8.empty()) {
    const size_t piece = std::min<size_t>(utf8.size(), INT_MAX / 2);
    if (xmlOutputBufferWrite(library_->buffer, static_cast<int>(piece), utf8.data()) < 0) {
      CannotEncode(name_, file_);
    }
    utf8.remove_prefix(piece);
  }
  if (xmlOutputBufferFlush(library_->buffer) < 0) CannotEncode(name_, file_);
  out += library_->encoded;
  library_->encoded.clear();
}

}  // namespace tt
