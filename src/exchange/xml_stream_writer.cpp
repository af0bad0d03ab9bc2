#include "exchange/xml_stream_writer.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"

namespace tt {
namespace {

// Text is handed on to the encoder and the file in pieces of about this size.
constexpr size_t kPieceSize = 1 << 16;

// What a byte of a value needs: nothing, an escape, a UTF-8 form, or refusal.
enum class Need : uint8_t { Copy, Escape, Utf8, Refuse };

constexpr std::array<Need, 256> NeedsOf(bool attribute) {
  std::array<Need, 256> needs{};
  for (int c = 0; c < 0x20; ++c) needs[c] = Need::Refuse;
  for (int c = 0x80; c < 0x100; ++c) needs[c] = Need::Utf8;
  for (unsigned char c : {'&', '<', '>', '\r'}) needs[c] = Need::Escape;
  needs['\t'] = attribute ? Need::Escape : Need::Copy;
  needs['\n'] = attribute ? Need::Escape : Need::Copy;
  if (attribute) needs['"'] = Need::Escape;
  return needs;
}

constexpr std::array<Need, 256> kTextNeeds = NeedsOf(false);
constexpr std::array<Need, 256> kAttributeNeeds = NeedsOf(true);

std::string_view EscapeOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\t':
      return "&#9;";
    case '\n':
      return "&#10;";
    default:
      return "&#13;";
  }
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

void CheckName(std::string_view name) {
  bool valid = !name.empty() && IsNameStart(name.front());
  for (char c : name) valid = valid && IsNameChar(c);
  if (!valid) throw std::invalid_argument("Nombre XML no válido: " + Cp1252ToUtf8(name));
}

std::string ShownValue(std::string_view cp1252) {
  std::string printable(cp1252);
  for (char& c : printable) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return Cp1252ToUtf8(printable);
}

}  // namespace

XmlStreamWriter::XmlStreamWriter(const std::filesystem::path& file, const XmlProlog& prolog)
    : file_(file),
      encoder_(prolog.encoding, PathText(file)),
      out_(file),
      after_root_(prolog.after_root) {
  staged_.reserve(kPieceSize + kPieceSize / 4);
  if (!prolog.declaration.empty()) staged_.append(prolog.declaration).append(1, '\n');
  for (const std::string& markup : prolog.before_root) staged_.append(markup).append(1, '\n');
}

XmlStreamWriter::~XmlStreamWriter() { Abandon(); }

void XmlStreamWriter::Abandon() noexcept {
  done_ = true;
  out_.Abandon();
}

void XmlStreamWriter::CheckOpen() const {
  if (done_) throw std::logic_error("El documento ya está terminado");
}

void XmlStreamWriter::CloseStartTag() {
  if (start_tag_open_) {
    staged_ += '>';
    start_tag_open_ = false;
  }
}

void XmlStreamWriter::StartElement(std::string_view name) {
  CheckOpen();
  CheckName(name);
  if (open_.empty() && root_written_) throw std::logic_error("El documento ya tiene raíz");
  CloseStartTag();
  staged_ += '<';
  staged_ += name;
  open_.emplace_back(name);
  start_tag_open_ = true;
  root_written_ = true;
}

void XmlStreamWriter::Attribute(std::string_view name, std::string_view value) {
  CheckOpen();
  CheckName(name);
  if (!start_tag_open_) throw std::logic_error("Atributo fuera de una etiqueta de inicio");
  const size_t before = staged_.size();
  staged_ += ' ';
  staged_ += name;
  staged_ += "=\"";
  try {
    AppendValue(value, true, name);
  } catch (...) {
    staged_.resize(before);
    throw;
  }
  staged_ += '"';
}

void XmlStreamWriter::Text(std::string_view value, std::string_view field) {
  CheckOpen();
  if (open_.empty()) throw std::logic_error("Texto fuera de un elemento");
  if (value.empty()) return;
  const size_t before = staged_.size();
  const bool was_open = start_tag_open_;
  CloseStartTag();
  try {
    AppendValue(value, false, field.empty() ? std::string_view(open_.back()) : field);
  } catch (...) {
    staged_.resize(before);
    start_tag_open_ = was_open;
    throw;
  }
  FlushIfFull();
}

void XmlStreamWriter::EndElement() {
  CheckOpen();
  if (open_.empty()) throw std::logic_error("No hay elemento abierto");
  if (start_tag_open_) {
    staged_ += "/>";
    start_tag_open_ = false;
  } else {
    staged_ += "</";
    staged_ += open_.back();
    staged_ += '>';
  }
  open_.pop_back();
  FlushIfFull();
}

void XmlStreamWriter::Finish() {
  CheckOpen();
  try {
    while (!open_.empty()) EndElement();
    if (root_written_) staged_ += '\n';
    for (const std::string& markup : after_root_) staged_.append(markup).append(1, '\n');
    Flush();
    done_ = true;
    out_.Commit();
  } catch (...) {
    Abandon();
    throw;
  }
}

// One pass over the value: runs of bytes that need nothing are copied whole, the
// rest escaped or turned into UTF-8.
void XmlStreamWriter::AppendValue(std::string_view value, bool attribute, std::string_view field) {
  const std::array<Need, 256>& needs = attribute ? kAttributeNeeds : kTextNeeds;
  const char* p = value.data();
  const char* const end = p + value.size();
  while (p < end) {
    const char* run = p;
    while (p < end && needs[static_cast<unsigned char>(*p)] == Need::Copy) ++p;
    staged_.append(run, static_cast<size_t>(p - run));
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p++);
    switch (needs[c]) {
      case Need::Escape:
        staged_ += EscapeOf(static_cast<char>(c));
        break;
      case Need::Utf8:
        AppendUtf8(staged_, Cp1252CodePoint(c));
        break;
      default:
        throw RunError(
            "El valor contiene un carácter de control que no se puede guardar en XML",
            ErrorContext{PathText(file_), {}, -1, std::string(field), ShownValue(value)});
    }
  }
}

void XmlStreamWriter::FlushIfFull() {
  if (staged_.size() >= kPieceSize) Flush();
}

void XmlStreamWriter::Flush() {
  if (encoder_.CopiesUtf8()) {
    out_.Append(staged_);
  } else {
    encoded_.clear();
    encoder_.Encode(staged_, encoded_);
    out_.Append(encoded_);
  }
  staged_.clear();
}

}  // namespace tt
