#include "exchange/compact_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"
#include "exchange/xml_parse.h"

namespace tt {
namespace {

constexpr size_t kNotKept = std::numeric_limits<size_t>::max();

// Where `position` stands among the kept positions; kNotKept when it is not one.
size_t Slot(const std::vector<size_t>& kept, size_t position) {
  const auto it = std::find(kept.begin(), kept.end(), position);
  return it == kept.end() ? kNotKept : static_cast<size_t>(it - kept.begin());
}

bool Named(const xmlChar* name, const char* expected) {
  return xmlStrEqual(name, reinterpret_cast<const xmlChar*>(expected)) != 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Fills a CompactDocument in document order, whichever reading feeds it. A
// section's own datos may stand before, between and after its records, so their
// values wait until the section ends.
class CompactBuilder {
 public:
  explicit CompactBuilder(CompactDocument& document) : document_(document) {}

  void BeginSection(std::string seq) {
    section_ = {};
    section_.seq = std::move(seq);
    section_.first_record = document_.records_.size();
    own_.assign(document_.kept_.section.size(), {});
    own_count_ = 0;
  }
  // The slot of the section's next own dato; kNotKept when its value is not kept.
  size_t SectionDato() { return Slot(document_.kept_.section, own_count_++); }
  void SectionValue(size_t slot, std::string value) { own_.at(slot) = std::move(value); }
  void EndSection() {
    section_.own = Flush(own_count_, own_);
    section_.record_count = document_.records_.size() - section_.first_record;
    document_.sections_.push_back(std::move(section_));
  }

  void BeginRecord() {
    record_.assign(document_.kept_.record.size(), {});
    record_count_ = 0;
    document_.first_nested_.push_back(Narrow(document_.nested_.size()));
  }
  size_t RecordDato() { return Slot(document_.kept_.record, record_count_++); }
  void RecordValue(size_t slot, std::string value) { record_.at(slot) = std::move(value); }
  void EndRecord() { document_.records_.push_back(Flush(record_count_, record_)); }

  void BeginNested() {
    nested_.assign(document_.kept_.nested.size(), {});
    nested_count_ = 0;
  }
  size_t NestedDato() { return Slot(document_.kept_.nested, nested_count_++); }
  void NestedValue(size_t slot, std::string value) { nested_.at(slot) = std::move(value); }
  void EndNested() { document_.nested_.push_back(Flush(nested_count_, nested_)); }

 private:
  static uint32_t Narrow(size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) {
      throw std::length_error("compact document beyond 4 GB");
    }
    return static_cast<uint32_t>(n);
  }

  CompactDocument::Entry Flush(size_t count, std::vector<std::string>& values) {
    CompactDocument::Entry entry{Narrow(count), Narrow(document_.ends_.size())};
    for (std::string& value : values) {
      document_.text_ += value;
      document_.ends_.push_back(Narrow(document_.text_.size()));
      std::string().swap(value);
    }
    return entry;
  }

  CompactDocument& document_;
  CompactDocument::Section section_;
  std::vector<std::string> own_;
  size_t own_count_ = 0;
  std::vector<std::string> record_;
  size_t record_count_ = 0;
  std::vector<std::string> nested_;
  size_t nested_count_ = 0;
};

namespace {

// The SAX handlers. What they keep mirrors what the tree builder would have made
// of the same events and what Document then reads from the tree:
// - text nodes: consecutive character events make one node, CDATA events another
//   kind; an element, a comment or a processing instruction ends either. The tree
//   builder refuses to let one node grow beyond XML_MAX_TEXT_LENGTH by appending,
//   and so does this reader, with the same words.
// - a dato's value is all text and CDATA inside it, after dropping whitespace-only
//   text nodes of every element that also holds elements.
class StreamReader {
 public:
  StreamReader(CompactBuilder& builder) : builder_(builder) {}

  static void Install(xmlSAXHandler& sax) {
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = Characters;
    sax.cdataBlock = Cdata;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.reference = Reference;
    sax.internalSubset = Doctype;
  }

  // Entities and DTD defaults are read only through a tree.
  bool needs_tree() const { return needs_tree_; }
  bool envelope() const { return root_is_servicio_ && saw_block_; }
  const std::exception_ptr& error() const { return error_; }

 private:
  enum class Role : uint8_t { Other, Root, Block, Section, Record, Nested, Dato };
  enum class Node : uint8_t { None, Text, Cdata };
  struct Open {
    Role role = Role::Other;
    size_t slot = kNotKept;    // for a kept dato
    Role owner = Role::Other;  // of a dato: the section, record or nested group
  };

  static StreamReader& Of(void* ctx) {
    return *static_cast<StreamReader*>(XmlParser::Of(ctx).reader());
  }

  // Runs one handler; anything it throws stops the parse and is raised after it.
  template <typename F>
  static void Guard(void* ctx, F&& body) {
    StreamReader& reader = Of(ctx);
    try {
      body(reader);
    } catch (...) {
      if (!reader.error_) reader.error_ = std::current_exception();
      XmlParser::Of(ctx).Stop();
    }
  }

  static void StartElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar* uri,
                           int, const xmlChar**, int nb_attributes, int,
                           const xmlChar** attributes) {
    Guard(ctx, [&](StreamReader& r) {
      r.Start(static_cast<xmlParserCtxtPtr>(ctx), localname, uri, nb_attributes, attributes);
    });
  }
  static void EndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    Guard(ctx, [&](StreamReader& r) { r.End(); });
  }
  static void Characters(void* ctx, const xmlChar* text, int len) {
    Guard(ctx, [&](StreamReader& r) { r.Content(ctx, Node::Text, text, len); });
  }
  static void Cdata(void* ctx, const xmlChar* text, int len) {
    Guard(ctx, [&](StreamReader& r) { r.Content(ctx, Node::Cdata, text, len); });
  }
  static void Comment(void* ctx, const xmlChar*) {
    Guard(ctx, [&](StreamReader& r) { r.EndNode(); });
  }
  static void Instruction(void* ctx, const xmlChar*, const xmlChar*) {
    Guard(ctx, [&](StreamReader& r) { r.EndNode(); });
  }
  static void Reference(void* ctx, const xmlChar*) {
    Guard(ctx, [&](StreamReader& r) { r.NeedTree(ctx); });
  }
  static void Doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    Guard(ctx, [&](StreamReader& r) { r.NeedTree(ctx); });
  }

  void NeedTree(void* ctx) {
    needs_tree_ = true;
    XmlParser::Of(ctx).Stop();
  }

  // The seq attribute as the tree gives it: the first one outside any namespace.
  static std::string Seq(xmlParserCtxtPtr ctxt, int nb_attributes, const xmlChar** attributes) {
    for (int i = 0; i < nb_attributes; ++i) {
      const xmlChar** attribute = attributes + 5 * i;
      if (attribute[2] != nullptr || !Named(attribute[0], "seq")) continue;
      const xmlChar* value = attribute[3];
      const xmlChar* end = attribute[4];
      const int len = static_cast<int>(end - value);
      // A value that held a reference comes as a copy ending in NUL, references
      // still in it; the tree builder resolves them so.
      if (*end != 0) {
        return Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(value), len));
      }
      xmlNodePtr list = xmlStringLenGetNodeList(ctxt->myDoc, value, len);
      xmlChar* text = xmlNodeListGetString(ctxt->myDoc, list, 1);
      xmlFreeNodeList(list);
      std::string seq = text != nullptr ? Utf8ToCp1252(reinterpret_cast<const char*>(text)) : "";
      xmlFree(text);
      return seq;
    }
    return {};
  }

  void Start(xmlParserCtxtPtr ctxt, const xmlChar* name, const xmlChar* uri, int nb_attributes,
             const xmlChar** attributes) {
    EndNode();
    // Unprefixed XPath steps match only elements outside any namespace.
    const bool plain = uri == nullptr;
    Open open;
    const Role parent = open_.empty() ? Role::Other : open_.back().role;
    if (open_.empty()) {
      if (plain && Named(name, "SERVICIO")) open.role = Role::Root;
      root_is_servicio_ = open.role == Role::Root;
    } else if (parent == Role::Root) {
      if (plain && Named(name, "BLOQUE_DATOS")) {
        open.role = Role::Block;
        saw_block_ = true;
      }
    } else if (parent == Role::Block) {
      if (plain && Named(name, "grupo_datos")) {
        open.role = Role::Section;
        builder_.BeginSection(Seq(ctxt, nb_attributes, attributes));
      }
    } else if (parent == Role::Section || parent == Role::Record || parent == Role::Nested) {
      if (plain && parent == Role::Section && Named(name, "grupo_datos")) {
        open.role = Role::Record;
        builder_.BeginRecord();
      } else if (plain && parent == Role::Record && Named(name, "grupo_datos")) {
        open.role = Role::Nested;
        builder_.BeginNested();
      } else if (plain && Named(name, "dato")) {
        open.owner = parent;
        open.slot = parent == Role::Section  ? builder_.SectionDato()
                    : parent == Role::Record ? builder_.RecordDato()
                                             : builder_.NestedDato();
        if (open.slot != kNotKept) {
          open.role = Role::Dato;
          capturing_ = true;
          value_.clear();
        }
      }
    }
    if (capturing_ && open.role != Role::Dato) {
      // The enclosing element now holds an element: its whitespace-only text goes.
      for (auto it = blanks_.rbegin(); it != blanks_.rend(); ++it) {
        value_.erase(it->first, it->second - it->first);
      }
      blanks_.clear();
    }
    innermost_holds_elements_ = false;
    open_.push_back(open);
  }

  void End() {
    EndNode();
    if (open_.empty()) return;
    const Open open = open_.back();
    open_.pop_back();
    blanks_.clear();  // the ended element held none: its text stays
    innermost_holds_elements_ = true;
    switch (open.role) {
      case Role::Dato:
        capturing_ = false;
        if (open.owner == Role::Section) {
          builder_.SectionValue(open.slot, Utf8ToCp1252(value_));
        } else if (open.owner == Role::Record) {
          builder_.RecordValue(open.slot, Utf8ToCp1252(value_));
        } else {
          builder_.NestedValue(open.slot, Utf8ToCp1252(value_));
        }
        value_.clear();
        break;
      case Role::Record:
        builder_.EndRecord();
        break;
      case Role::Nested:
        builder_.EndNested();
        break;
      case Role::Section:
        builder_.EndSection();
        break;
      default:
        break;
    }
  }

  void Content(void* ctx, Node kind, const xmlChar* text, int len) {
    if (open_.empty()) return;  // the tree builder has nowhere to put it either
    if (node_ == kind) {
      if (node_length_ + static_cast<size_t>(len) > XML_MAX_TEXT_LENGTH) {
        XmlParser::Of(ctx).FailTooLarge();
        return;
      }
      node_length_ += static_cast<size_t>(len);
    } else {
      EndNode();
      node_ = kind;
      node_length_ = static_cast<size_t>(len);
      text_start_ = value_.size();
      text_blank_ = kind == Node::Text;
    }
    if (!capturing_) return;
    const std::string_view piece(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
    if (text_blank_) text_blank_ = std::all_of(piece.begin(), piece.end(), IsBlank);
    value_ += piece;
  }

  // A text or CDATA node is complete.
  void EndNode() {
    if (node_ == Node::Text && capturing_ && text_blank_) {
      if (innermost_holds_elements_) {
        value_.resize(text_start_);
      } else {
        blanks_.emplace_back(text_start_, value_.size());
      }
    }
    node_ = Node::None;
  }

  CompactBuilder& builder_;
  std::vector<Open> open_;
  bool root_is_servicio_ = false;
  bool saw_block_ = false;
  bool needs_tree_ = false;
  std::exception_ptr error_;

  Node node_ = Node::None;
  size_t node_length_ = 0;

  // Inside a kept dato: its value so far (UTF-8), and where the current text node
  // began in it. Only the innermost open element can hold whitespace-only text
  // still waiting to know whether it stays: every other one holds an element.
  bool capturing_ = false;
  std::string value_;
  size_t text_start_ = 0;
  bool text_blank_ = false;
  bool innermost_holds_elements_ = false;
  std::vector<std::pair<size_t, size_t>> blanks_;
};

// Reads `input` as a stream; nullopt when the document must be read as a tree.
std::optional<CompactDocument> Stream(CompactDocument document, XmlInput& input,
                                      const std::string& shown) {
  CompactBuilder builder(document);
  StreamReader reader(builder);
  XmlParser parser(input, shown, &reader);
  StreamReader::Install(*parser.context()->sax);
  parser.Run();
  if (reader.error()) std::rethrow_exception(reader.error());
  if (reader.needs_tree()) return std::nullopt;
  if (!reader.envelope()) throw RunError(kNotEnvelope, ErrorContext{shown});
  return document;
}

}  // namespace

// --- Reading -------------------------------------------------------------------------

CompactDocument CompactDocument::Load(const std::filesystem::path& file, KeptDatos kept) {
  const std::string shown = PathText(file);
  XmlInput input = XmlInput::File(file, shown);
  if (auto read = Stream(CompactDocument(file, kept), input, shown)) return std::move(*read);
  return FromDocument(Document::Load(file), std::move(kept));
}

CompactDocument CompactDocument::Parse(std::string_view xml, std::string_view name,
                                       KeptDatos kept) {
  const std::string shown(name);
  XmlInput input = XmlInput::Memory(xml);
  if (auto read = Stream(CompactDocument(PathFromText(shown), kept), input, shown)) {
    return std::move(*read);
  }
  return FromDocument(Document::Parse(xml, name), std::move(kept));
}

CompactDocument CompactDocument::FromDocument(const Document& document, KeptDatos kept) {
  CompactDocument compact(document.file(), std::move(kept));
  CompactBuilder builder(compact);
  for (const Element& section : document.Sections()) {
    builder.BeginSection(section.Attribute("seq"));
    for (size_t p = 0, n = section.DatoCount(); p < n; ++p) {
      const size_t slot = builder.SectionDato();
      if (slot != kNotKept) builder.SectionValue(slot, section.DatoTextAsWritten(p));
    }
    for (const Element& record : section.Records()) {
      builder.BeginRecord();
      for (const Element& nested : record.Records()) {
        builder.BeginNested();
        for (size_t p = 0, n = nested.DatoCount(); p < n; ++p) {
          const size_t slot = builder.NestedDato();
          if (slot != kNotKept) builder.NestedValue(slot, nested.DatoTextAsWritten(p));
        }
        builder.EndNested();
      }
      for (size_t p = 0, n = record.DatoCount(); p < n; ++p) {
        const size_t slot = builder.RecordDato();
        if (slot != kNotKept) builder.RecordValue(slot, record.DatoTextAsWritten(p));
      }
      builder.EndRecord();
    }
    builder.EndSection();
  }
  return compact;
}

// --- Access --------------------------------------------------------------------------

std::string_view CompactDocument::ValueAt(size_t index) const {
  const size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(start, ends_[index] - start);
}

CompactDocument::Datos CompactDocument::SectionDatos(size_t section) const {
  const Entry& own = sections_.at(section).own;
  return Datos(*this, kept_.section, own.dato_count, own.first_value);
}

size_t CompactDocument::RecordIndex(size_t section, size_t record) const {
  const Section& s = sections_.at(section);
  if (record >= s.record_count) throw std::out_of_range("CompactDocument::Record");
  return s.first_record + record;
}

CompactDocument::Datos CompactDocument::Record(size_t section, size_t record) const {
  const Entry& entry = records_[RecordIndex(section, record)];
  return Datos(*this, kept_.record, entry.dato_count, entry.first_value);
}

size_t CompactDocument::NestedCount(size_t section, size_t record) const {
  const size_t index = RecordIndex(section, record);
  const size_t end = index + 1 < first_nested_.size() ? first_nested_[index + 1] : nested_.size();
  return end - first_nested_[index];
}

CompactDocument::Datos CompactDocument::Nested(size_t section, size_t record, size_t nested) const {
  if (nested >= NestedCount(section, record)) throw std::out_of_range("CompactDocument::Nested");
  const Entry& entry = nested_[first_nested_[RecordIndex(section, record)] + nested];
  return Datos(*this, kept_.nested, entry.dato_count, entry.first_value);
}

std::string CompactDocument::Datos::DatoTextAsWritten(size_t position) const {
  const size_t slot = Slot(*kept_, position);
  if (slot == kNotKept) {
    throw std::logic_error("dato " + std::to_string(position) + " was not kept");
  }
  if (position >= count_) return {};
  return std::string(document_->ValueAt(first_value_ + slot));
}

std::string CompactDocument::Datos::DatoText(size_t position) const {
  return AllTrim(DatoTextAsWritten(position));
}

}  // namespace tt
