// The last step of writing a document: its UTF-8 text turned into the bytes of
// the encoding it declares, exactly as libxml2's serialiser turns it. A character
// the encoding lacks becomes a decimal character reference (&#8364;), and an
// encoding that begins with a byte-order mark (UTF-16) gets one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tt {

class XmlOutputEncoder {
 public:
  // Any encoding libxml2 knows by that name. UTF-8, ISO-8859-1 and windows-1252
  // are converted here; the others by libxml2's own converter. Throws RunError
  // "No se puede escribir el documento en la codificación ..." for an unknown one;
  // `file` names the document in that error and in the others.
  XmlOutputEncoder(std::string_view encoding, std::string file);
  XmlOutputEncoder(const XmlOutputEncoder&) = delete;
  XmlOutputEncoder& operator=(const XmlOutputEncoder&) = delete;
  ~XmlOutputEncoder();

  // True when the encoded bytes are the UTF-8 text itself: Encode may be skipped.
  bool CopiesUtf8() const { return kind_ == Kind::Utf8; }
  // Appends the encoding of `utf8` to `out`. `utf8` is valid UTF-8 and ends at a
  // character's end. Throws RunError when libxml2's converter fails.
  void Encode(std::string_view utf8, std::string& out);

 private:
  enum class Kind { Utf8, Latin1, Windows1252, Library };
  struct Library;

  Kind kind_ = Kind::Utf8;
  std::string name_;
  std::string file_;
  std::unique_ptr<Library> library_;  // only for Kind::Library
};

}  // namespace tt
