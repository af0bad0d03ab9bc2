/*
 * Loads an XML envelope whose root is SERVICIO with a BLOQUE_DATOS child, then strips the
 * indentation between elements so that only content text is left. Element reads child dato values
 * and attributes, turning libxml2's UTF-8 into Windows-1252 text. Document selects sections and
 * records, either by XPath or by walking the tree when a name cannot go in an XPath literal. To
 * build output, the caller calls ReplaceRoot and then AppendElement, SetAttribute and AppendDato.
 * Prolog and Serialize both follow the source's XML declaration and encoding.
 */
#include "exchange/document.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlstring.h>
#include <libxml/xpath.h>

#include <stdexcept>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"
#include "exchange/xml_parse.h"

namespace tt {
namespace {

// Character (from 1) of a dato's markup where the name test starts: the usual start
// tag '<dato nombre_dato="' is 19 characters long.
constexpr size_t kNameColumn = 20;

// Casts only; the std::string overload points into the caller's string, so that string must
// outlive the returned pointer.
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const xmlChar* X(const std::string& text) { return X(text.c_str()); }

struct XmlTextFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
using OwnedXmlText = std::unique_ptr<xmlChar, XmlTextFree>;

// Takes ownership of a libxml2 string and frees it on return; a null pointer yields an empty
// string.
std::string Cp1252Of(xmlChar* owned_utf8) {
  OwnedXmlText text(owned_utf8);
  if (!text) return {};
  return Utf8ToCp1252(reinterpret_cast<const char*>(text.get()));
}

// Builds the path from a u8string so that the bytes are read as UTF-8 on every platform.
std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// Unprefixed XPath name tests match only elements without a namespace; the walks
// below follow the same rule so that they select what the expressions select.
bool IsNamed(const xmlNode* node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
         xmlStrEqual(node->name, X(name));
}

// The count n starts at 0 and only counts matching children, so 0 gives the first dato even when
// other nodes come before it.
xmlNode* NthChildNamed(const xmlNode* parent, const char* name, size_t n) {
  if (parent == nullptr || parent->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (IsNamed(child, name) && n-- == 0) return child;
  }
  return nullptr;
}

std::vector<Element> ChildrenNamed(const xmlNode* parent, const char* name) {
  std::vector<Element> found;
  if (parent == nullptr || parent->type != XML_ELEMENT_NODE) return found;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (IsNamed(child, name)) found.emplace_back(child);
  }
  return found;
}

// --- Whitespace between elements ---------------------------------------------

bool IsBlankText(const xmlNode* node) {
  // Text with no content counts as blank.
  if (node->type != XML_TEXT_NODE) return false;
  for (const xmlChar* p = node->content; p != nullptr && *p != 0; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  }
  return true;
}

bool HasElementChild(const xmlNode* node) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

// Indentation is not content: whitespace-only text goes from every element that
// also holds elements. An element with text only keeps it (<dato>\t</dato>).
void DropIndentation(xmlNode* root) {
  // Walks with an explicit stack instead of recursion, so deep nesting cannot exhaust the call
  // stack.
  std::vector<xmlNode*> pending{root};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    const bool holds_elements = HasElementChild(node);
    for (xmlNode* child = node->children; child != nullptr;) {
      // The next sibling is taken before the child may be freed, since a freed node's links cannot
      // be read.
      xmlNode* next = child->next;
      if (holds_elements && IsBlankText(child)) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      } else if (child->type == XML_ELEMENT_NODE) {
        pending.push_back(child);
      }
      child = next;
    }
  }
}

// --- Markup of a start tag -----------------------------------------------------

void AppendEscaped(std::string& out, const xmlChar* text) {
  // Newlines and tabs pass through unchanged.
  for (const xmlChar* p = text; p != nullptr && *p != 0; ++p) {
    switch (*p) {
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
      default:
        out += static_cast<char>(*p);
    }
  }
}

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string text;
  if (ns != nullptr && ns->prefix != nullptr) {
    text = reinterpret_cast<const char*>(ns->prefix);
    text += ':';
  }
  return text + reinterpret_cast<const char*>(name);
}

// '<' + name, then each attribute as ' name="value"' in document order, then '>'
// ('/>' when empty). libxml2 keeps namespace declarations apart from attributes,
// so they come first, as its own serialiser writes them.
std::string StartTag(const xmlNode* element) {
  // The tag is built again from the tree rather than taken from the source, so it shows libxml2's
  // decoded values and attribute order.
  std::string tag = "<" + QualifiedName(element->ns, element->name);
  for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
    tag += ns->prefix != nullptr ? " xmlns:" + QualifiedName(nullptr, ns->prefix) : " xmlns";
    tag += "=\"";
    AppendEscaped(tag, ns->href);
    tag += '"';
  }
  for (const xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) {
    tag += ' ' + QualifiedName(attr->ns, attr->name) + "=\"";
    // The attribute's child nodes are joined into one string and escaped again.
    OwnedXmlText value(xmlNodeListGetString(element->doc, attr->children, 1));
    AppendEscaped(tag, value.get());
    tag += '"';
  }
  // An element with any child node, including text, gets an open tag.
  tag += element->children != nullptr ? ">" : "/>";
  return tag;
}

// --- Loading ---------------------------------------------------------------------

XmlDocPtr ReadEnvelope(XmlInput& input, const std::string& shown) {
  XmlDocPtr doc = ParseXml(input, shown);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  // Anything that is not this envelope is rejected before the tree is changed.
  if (!IsNamed(root, "SERVICIO") || NthChildNamed(root, "BLOQUE_DATOS", 0) == nullptr) {
    throw RunError(kNotEnvelope, ErrorContext{shown});
  }
  // Runs after the check, so a rejected file is never changed.
  DropIndentation(root);
  return doc;
}

// --- Selections ------------------------------------------------------------------

void IgnoreXPathError(void*, xmlErrorPtr) {}

struct XPathContextFree {
  void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

std::vector<Element> Select(xmlDoc* doc, const std::string& expression, const std::string& file) {
  std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(doc));
  if (!context) throw std::bad_alloc();
  // Replaces libxml2's default error output; a failure is reported through the RunError below
  // instead.
  context->error = IgnoreXPathError;
  std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
      xmlXPathEvalExpression(X(expression), context.get()));
  // An expression that fails or yields no node set (a number or a string) is an error carrying the
  // file and the expression.
  if (!result || result->type != XPATH_NODESET) {
    throw RunError("No se puede hacer la selección en el documento",
                   ErrorContext{file, {}, -1, {}, expression});
  }
  std::vector<Element> found;
  if (const xmlNodeSet* nodes = result->nodesetval) {
    for (int i = 0; i < nodes->nodeNr; ++i) found.emplace_back(nodes->nodeTab[i]);
  }
  return found;
}

// The same selection as the records expression, for names that an XPath string
// literal cannot hold (a double quote).
std::vector<Element> WalkRecords(xmlNode* root, const std::string& name) {
  // Follows the same path as the expression in Records: SERVICIO, then each BLOQUE_DATOS, then the
  // grupo_datos whose seq equals the name, then its grupo_datos children.
  std::vector<Element> records;
  if (!IsNamed(root, "SERVICIO")) return records;
  for (const Element& block : ChildrenNamed(root, "BLOQUE_DATOS")) {
    for (const Element& section : ChildrenNamed(block.raw(), "grupo_datos")) {
      OwnedXmlText seq(xmlGetNoNsProp(section.raw(), X("seq")));
      if (!seq || !xmlStrEqual(seq.get(), X(name))) continue;
      for (const Element& record : ChildrenNamed(section.raw(), "grupo_datos")) {
        records.push_back(record);
      }
    }
  }
  return records;
}

// --- Writing -----------------------------------------------------------------------

std::string ValidName(std::string_view cp1252) {
  // The name is rejected when it is empty, holds NUL or is not an NCName, so it can carry neither
  // a colon nor a space.
  std::string name = Cp1252ToUtf8(cp1252);
  if (name.empty() || name.find('\0') != std::string::npos || xmlValidateNCName(X(name), 0) != 0) {
    throw std::invalid_argument("Nombre XML no válido: " + name);
  }
  return name;
}

// A comment or processing instruction as libxml2 writes it: its text as it
// stands, unescaped.
std::string TopLevelMarkup(const xmlNode* node) {
  // A comment without content yields an empty string, which Prolog still adds to its list.
  const auto* content = reinterpret_cast<const char*>(node->content);
  if (node->type == XML_COMMENT_NODE) {
    return content == nullptr ? std::string() : std::string("<!--") + content + "-->";
  }
  std::string markup = "<?" + QualifiedName(nullptr, node->name);
  if (content != nullptr) markup.append(1, ' ').append(content);
  return markup + "?>";
}

// Makes sure an element belongs to this tree before it is changed.
void CheckOwnElement(const Element& element, const xmlDoc* doc) {
  const xmlNode* node = element.raw();
  if (node == nullptr || node->type != XML_ELEMENT_NODE || node->doc != doc) {
    throw std::invalid_argument("El elemento no pertenece al documento");
  }
}

struct BufferFree {
  void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

}  // namespace

// --- Element -------------------------------------------------------------------------

std::vector<Element> Element::DatoElements() const { return ChildrenNamed(node_, "dato"); }

// Counts the same children that DatoElements returns, without building the vector.
size_t Element::DatoCount() const {
  size_t count = 0;
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return count;
  for (const xmlNode* child = node_->children; child != nullptr; child = child->next) {
    if (IsNamed(child, "dato")) ++count;
  }
  return count;
}

// A position past the last dato gives a null Element, whose text is empty.
std::string Element::DatoText(size_t position) const {
  return TextOfDato(Element(NthChildNamed(node_, "dato", position)));
}

std::string Element::DatoTextAsWritten(size_t position) const {
  return TextOfDatoAsWritten(Element(NthChildNamed(node_, "dato", position)));
}

std::vector<Element> Element::Records() const { return ChildrenNamed(node_, "grupo_datos"); }

// A prefix test on the rebuilt start tag: for <dato nombre_dato="NOMBRE">, index 19 is where
// NOMBRE begins, so "NOM" also matches. If nombre_dato is not the first attribute, other text lies
// at that spot.
bool Element::PruebaNombreDato(size_t position, std::string_view name) const {
  const xmlNode* dato = NthChildNamed(node_, "dato", position);
  if (dato == nullptr) return false;
  const std::string markup = AllTrim(Utf8ToCp1252(StartTag(dato)));
  const size_t start = kNameColumn - 1;
  // A tag shorter than the name column matches only an empty name.
  if (markup.size() < start) return name.empty();
  return markup.compare(start, name.size(), name) == 0;
}

// For an element, the content joins the text of all its descendants.
std::string Element::Text() const {
  if (node_ == nullptr) return {};
  return Cp1252Of(xmlNodeGetContent(node_));
}

std::string Element::Attribute(std::string_view name) const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return {};
  const std::string utf8 = Cp1252ToUtf8(name);
  // A C string cannot carry NUL, so such a name would be cut short and could find the wrong
  // attribute; no lookup is made.
  if (utf8.find('\0') != std::string::npos) return {};
  return Cp1252Of(xmlGetNoNsProp(node_, X(utf8)));
}

// The trimmed text; the AsWritten form keeps the blanks around it.
std::string TextOfDato(const Element& dato) { return AllTrim(dato.Text()); }
std::string TextOfDatoAsWritten(const Element& dato) { return dato.Text(); }

// --- Document ------------------------------------------------------------------------

Document::Document(_xmlDoc* doc, std::filesystem::path file) : doc_(doc), file_(std::move(file)) {}
// Defined here, where Deleter's full type is known, so that users of the header need no libxml2
// headers.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

void Document::Deleter::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

Document Document::Load(const std::filesystem::path& file) {
  const std::string shown = PathText(file);
  XmlInput input = XmlInput::File(file, shown);
  XmlDocPtr doc = ReadEnvelope(input, shown);
  // Ownership of the tree moves from the parse result into the Document.
  return Document(doc.release(), file);
}

// The name serves both as the name shown in errors and as the Document's path.
Document Document::Parse(std::string_view xml, std::string_view name) {
  XmlInput input = XmlInput::Memory(xml);
  XmlDocPtr doc = ReadEnvelope(input, std::string(name));
  return Document(doc.release(), PathFromUtf8(name));
}

std::vector<Element> Document::Sections() const {
  return Select(doc_.get(), "/SERVICIO/BLOQUE_DATOS/grupo_datos", PathText(file_));
}

// The section name arrives in Windows-1252 and is compared as UTF-8, the form the tree holds.
std::vector<Element> Document::Records(std::string_view section_name) const {
  const std::string name = Cp1252ToUtf8(section_name);
  // No attribute value holds NUL, so no section can match such a name.
  if (name.find('\0') != std::string::npos) return {};
  if (name.find('"') != std::string::npos)
    return WalkRecords(xmlDocGetRootElement(doc_.get()), name);
  // Names without a double quote are spliced straight into a double-quoted XPath literal.
  return Select(doc_.get(), "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"" + name + "\"]/grupo_datos",
                PathText(file_));
}

std::string Document::FirstDataBlockChildText() const {
  xmlNode* root = xmlDocGetRootElement(doc_.get());
  if (!IsNamed(root, "SERVICIO")) return {};
  xmlNode* block = NthChildNamed(root, "BLOQUE_DATOS", 0);
  if (block == nullptr) return {};
  // Takes the first element child of the first BLOQUE_DATOS, whatever its name; a block with no
  // element child gives empty text.
  return Element(xmlFirstElementChild(block)).Text();
}

// Discards the whole old body and returns an empty SERVICIO root, to which callers append the
// output.
Element Document::ReplaceRoot() {
  xmlNode* fresh = xmlNewDocNode(doc_.get(), nullptr, X("SERVICIO"), nullptr);
  if (fresh == nullptr) throw std::bad_alloc();
  // The new root takes the old one's place, so the prolog stays in front of it.
  xmlNode* old = xmlDocSetRootElement(doc_.get(), fresh);
  // libxml2 hands the old root back unlinked, so it has to be freed here.
  if (old != nullptr) xmlFreeNode(old);
  // A reader of the output must find nothing to fetch or expand. The old root's
  // entity references pointed into the declaration, so it goes only now.
  if (xmlDtd* dtd = xmlGetIntSubset(doc_.get())) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(dtd));
    xmlFreeDtd(dtd);
  }
  return Element(fresh);
}

// Returns the declaration, encoding and top-level comments or processing instructions, each placed
// before or after the root as they stood in the source.
XmlProlog Document::Prolog() const {
  XmlProlog prolog;
  prolog.encoding = Encoding();
  // libxml2 marks a document read without an XML declaration with standalone -1;
  // such a document is written back without one too (UTF-8 needs none).
  if (doc_->standalone != -1) {
    // Falls back to version 1.0 when the source recorded none.
    const char* version =
        doc_->version != nullptr ? reinterpret_cast<const char*>(doc_->version) : "1.0";
    prolog.declaration =
        std::string("<?xml version=\"") + version + "\" encoding=\"" + prolog.encoding + '"';
    if (doc_->standalone == 0) prolog.declaration += " standalone=\"no\"";
    if (doc_->standalone == 1) prolog.declaration += " standalone=\"yes\"";
    prolog.declaration += "?>";
  }
  // Top-level nodes come before the root until the first element is seen, and after it from then
  // on.
  bool after_root = false;
  for (const xmlNode* node = doc_->children; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      after_root = true;
    } else if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) {
      (after_root ? prolog.after_root : prolog.before_root).push_back(TopLevelMarkup(node));
    }
  }
  return prolog;
}

bool Document::HasDoctype() const { return xmlGetIntSubset(doc_.get()) != nullptr; }

// Accepts only an element of this document and a valid XML name; otherwise it throws
// invalid_argument.
Element Document::AppendElement(Element parent, std::string_view name) {
  CheckOwnElement(parent, doc_.get());
  const std::string utf8 = ValidName(name);
  xmlNode* child = xmlNewDocNode(doc_.get(), nullptr, X(utf8), nullptr);
  if (child == nullptr) throw std::bad_alloc();
  xmlAddChild(parent.raw(), child);
  return Element(child);
}

void Document::SetAttribute(Element element, std::string_view name, std::string_view value) {
  CheckOwnElement(element, doc_.get());
  const std::string utf8_name = ValidName(name);
  const std::string utf8_value = Cp1252ToUtf8(value);
  // The value is plain text: libxml2 escapes it when saving.
  if (xmlSetNsProp(element.raw(), nullptr, X(utf8_name), X(utf8_value)) == nullptr) {
    throw std::bad_alloc();
  }
}

// An empty value gets no text node, so the dato is saved as an empty element.
Element Document::AppendDato(Element parent, std::string_view name, std::string_view value) {
  const std::string utf8_value = Cp1252ToUtf8(value);
  Element dato = AppendElement(parent, "dato");
  SetAttribute(dato, "nombre_dato", name);
  if (!utf8_value.empty()) {
    xmlNode* text = xmlNewDocText(doc_.get(), X(utf8_value));
    if (text == nullptr) throw std::bad_alloc();
    xmlAddChild(dato.raw(), text);
  }
  return dato;
}

// With no encoding recorded, UTF-8 is used, as XML assumes.
std::string Document::Encoding() const {
  if (doc_->encoding == nullptr) return "UTF-8";
  return reinterpret_cast<const char*>(doc_->encoding);
}

// Saves into memory in the document's own encoding, keeping the declaration only when the source
// had one.
std::string Document::Serialize() const {
  InitXmlLibrary();
  std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
  if (!buffer) throw std::bad_alloc();
  const std::string encoding = Encoding();
  const int options = doc_->standalone == -1 ? XML_SAVE_NO_DECL : 0;  // as Prolog()
  // Yields null when libxml2 cannot write in the requested encoding.
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), encoding.c_str(), options);
  if (save == nullptr) {
    throw RunError("No se puede escribir el documento en la codificación " + encoding,
                   ErrorContext{PathText(file_)});
  }
  const long written = xmlSaveDoc(save, doc_.get());
  // Closed even when the save fails, so the context is always freed, and both results are checked
  // afterwards.
  const int closed = xmlSaveClose(save);
  if (written < 0 || closed < 0) {
    throw RunError("No se puede escribir el documento", ErrorContext{PathText(file_)});
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace tt
