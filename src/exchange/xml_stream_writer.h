// Writes an XML document element by element straight into its file, so that no
// tree of it is ever held. The bytes are those libxml2's serialiser writes for
// the same tree: the prolog, then the root with no whitespace added, a line break
// after each top-level node; in text &, <, > and the carriage return escaped, in
// attribute values also ", tab and line feed; a character the encoding lacks as a
// decimal reference. The file is replaced only by Finish (AtomicFileWriter), so a
// failure on the way leaves any earlier file as it was and no half document.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/xml_output_encoder.h"
#include "exchange/xml_prolog.h"

namespace tt {

class XmlStreamWriter {
 public:
  // Starts the temporary file and writes what precedes the root. Throws RunError
  // when the file cannot be created or the encoding is unknown.
  XmlStreamWriter(const std::filesystem::path& file, const XmlProlog& prolog);
  XmlStreamWriter(const XmlStreamWriter&) = delete;
  XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;
  ~XmlStreamWriter();  // Abandon() unless finished

  // Names are ASCII XML names (a letter or "_", then letters, digits, "_", "-",
  // "."); another is std::invalid_argument. Calls out of order (an attribute after
  // content, an end without a start, a second root) are std::logic_error.
  // Values are Windows-1252. One holding a control character other than tab, line
  // feed and carriage return cannot be written in XML 1.0, not even as a
  // reference: RunError naming the file, the field and the value, and nothing of
  // that value is written.
  void StartElement(std::string_view name);
  // An attribute of the element just started; attributes keep the order of the calls.
  void Attribute(std::string_view name, std::string_view value);
  // Text of the open element. Empty text adds nothing: an element with no other
  // content stays empty (<a/>). `field` names the value in an error; the element's
  // name when empty.
  void Text(std::string_view value, std::string_view field = {});
  void EndElement();

  // Closes the elements still open, writes what follows the root, and puts the
  // file in place. Throws RunError; the writer is spent either way.
  void Finish();
  // Drops the temporary; the file stays as it was.
  void Abandon() noexcept;

 private:
  void CloseStartTag();
  void AppendValue(std::string_view value, bool attribute, std::string_view field);
  void FlushIfFull();
  void Flush();
  void CheckOpen() const;

  std::filesystem::path file_;
  XmlOutputEncoder encoder_;  // before out_: an unknown encoding creates no file
  AtomicFileWriter out_;
  std::vector<std::string> after_root_;
  std::vector<std::string> open_;  // names of the open elements, the root first
  std::string staged_;             // UTF-8 text not yet encoded
  std::string encoded_;
  bool start_tag_open_ = false;  // '>' of the last start tag not yet written
  bool root_written_ = false;
  bool done_ = false;
};

}  // namespace tt
