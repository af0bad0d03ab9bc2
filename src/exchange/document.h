// Exchange documents (the SERVICIO / BLOQUE_DATOS envelope) over libxml2.
//
// Reading: sections and records are selected with the fixed XPath texts, walked in
// document order, and datos are taken by position among a node's `dato` children.
// Values come back as Windows-1252 text. Whitespace-only text between elements is
// not content: an indented document reads exactly like the same one on one line.
//
// Parsing is safe: no network, no external entities or DTDs, no entity
// substitution, the parser's default size limits. A file that is not well-formed,
// or whose root is not SERVICIO with a BLOQUE_DATOS child, is a RunError naming the
// file, the parser's line and its message.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/xml_prolog.h"

struct _xmlDoc;
struct _xmlNode;

namespace tt {

// A well-formed document that is not an exchange document.
inline constexpr const char* kNotEnvelope =
    "El documento no tiene la estructura SERVICIO/BLOQUE_DATOS";

// A non-owning handle to an element of a Document; valid while the document lives
// and the element is not removed.
class Element {
 public:
  Element() = default;
  explicit Element(_xmlNode* node) : node_(node) {}
  bool valid() const { return node_ != nullptr; }
  _xmlNode* raw() const { return node_; }

  // The `dato` children in document order (nested grupo_datos take no position).
  std::vector<Element> DatoElements() const;
  size_t DatoCount() const;
  // TextOfDato of the dato at `position`; the empty text when there is no such dato.
  std::string DatoText(size_t position) const;
  // As DatoText, without the final trimming of spaces.
  std::string DatoTextAsWritten(size_t position) const;
  // The `grupo_datos` children in document order.
  std::vector<Element> Records() const;
  // Name test on the dato at `position`: the characters of its serialised start tag
  // from the 20th on, compared with `name` over its length (a prefix test on the
  // nombre_dato value when that is the first attribute). False when there is no dato.
  bool PruebaNombreDato(size_t position, std::string_view name) const;
  // The element's own text content (all text and CDATA descendants), Windows-1252,
  // untrimmed.
  std::string Text() const;
  std::string Attribute(std::string_view name) const;  // Windows-1252; empty when absent

 private:
  _xmlNode* node_ = nullptr;
};

// The value of a dato element: its text content in Windows-1252 (characters outside
// it become '?'), spaces (code 32 only) stripped at both ends.
std::string TextOfDato(const Element& dato);
std::string TextOfDatoAsWritten(const Element& dato);

class Document {
 public:
  // Loads and checks a document; throws RunError as described above.
  static Document Load(const std::filesystem::path& file);
  // Loads from memory, for tests; `name` stands for the file in messages.
  static Document Parse(std::string_view xml, std::string_view name = "documento");

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  const std::filesystem::path& file() const { return file_; }

  // All sections: /SERVICIO/BLOQUE_DATOS/grupo_datos.
  std::vector<Element> Sections() const;
  // Records of section `name`: /SERVICIO/BLOQUE_DATOS/grupo_datos[@seq="name"]/grupo_datos.
  // A missing section yields none; the name is matched exactly (case-sensitive).
  std::vector<Element> Records(std::string_view section_name) const;
  // The text content of the first child element of BLOQUE_DATOS (Windows-1252,
  // untrimmed); empty when the data block has none.
  std::string FirstDataBlockChildText() const;

  // The encoding named by the declaration, or "UTF-8" when there is none.
  std::string Encoding() const;
  // What a document written in this one's place keeps of it: the declaration with
  // its encoding and standalone, the comments and processing instructions before
  // and after the root. The DOCTYPE is left out: a reader of the written document
  // must find nothing to fetch or expand.
  XmlProlog Prolog() const;
  // True while the document carries a DOCTYPE.
  bool HasDoctype() const;

  // --- Writing in the tree ---------------------------------------------------
  // Documents are written by XmlStreamWriter; these build the same document as a
  // tree and serialise it with libxml2, the reference its output is checked with.
  //
  // Replaces the root with a new, empty SERVICIO element and returns it; what
  // Prolog() keeps stays, the DOCTYPE goes.
  Element ReplaceRoot();
  // Appends a new element to `parent` and returns it. Names are XML names.
  Element AppendElement(Element parent, std::string_view name);
  // Attributes are kept in the order they are set. Values are Windows-1252.
  void SetAttribute(Element element, std::string_view name, std::string_view value);
  // Appends <dato nombre_dato="name">value</dato> (value Windows-1252; empty value
  // gives an empty element).
  Element AppendDato(Element parent, std::string_view name, std::string_view value);
  // The whole document as libxml2 writes it in Encoding(), without added whitespace.
  std::string Serialize() const;

 private:
  Document(_xmlDoc* doc, std::filesystem::path file);
  struct Deleter {
    void operator()(_xmlDoc* doc) const;
  };
  std::unique_ptr<_xmlDoc, Deleter> doc_;
  std::filesystem::path file_;
};

}  // namespace tt
