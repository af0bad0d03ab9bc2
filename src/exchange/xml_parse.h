// Safe parsing of untrusted XML, into a libxml2 tree or as a stream of events.
//
// Nothing outside the given bytes is ever read: no network, no external entities,
// no external DTD subset, no entity substitution, no default attributes from a DTD,
// and libxml2's default size limits (no "huge" mode). Internal entities stay as
// references in the tree. Nothing is printed: problems come back as RunError.
//
// Both ways read their bytes a piece at a time through XmlInput, from a file or
// from memory alike, so that they meet the same limits at the same places and
// report the same errors.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/error.h"

struct _xmlDoc;
struct _xmlParserCtxt;

namespace tt {

struct XmlDocFree {
  void operator()(_xmlDoc* doc) const;
};
using XmlDocPtr = std::unique_ptr<_xmlDoc, XmlDocFree>;

// The bytes of one parse: a block of memory, or a file read as the parser asks.
class XmlInput {
 public:
  static XmlInput Memory(std::string_view bytes);
  // Opens `file`; one that is missing ("No existe archivo"), not a plain file or
  // unreadable is a RunError naming `shown`.
  static XmlInput File(const std::filesystem::path& file, const std::string& shown);

  XmlInput(XmlInput&&) noexcept;
  ~XmlInput();

  // Up to `size` bytes, fewer only at the end; -1 after a read error or when the
  // document grows beyond what the parser can take. Never throws: the reason is
  // kept for Problem().
  int Read(char* buffer, int size);
  size_t BytesRead() const { return read_; }
  // Why Read gave -1.
  const std::optional<RunError>& Problem() const { return problem_; }

 private:
  XmlInput(std::string_view memory, std::unique_ptr<std::ifstream> file, std::string shown);
  std::string_view memory_;
  std::unique_ptr<std::ifstream> file_;
  std::string shown_;
  size_t read_ = 0;
  std::optional<RunError> problem_;
};

// One parse of an XmlInput with the safe options above. Left as it is, it builds a
// tree; a streaming reader replaces the element and text handlers of
// context()->sax and finds itself again through Of(). Handlers must not throw.
class XmlParser {
 public:
  XmlParser(XmlInput& input, std::string shown, void* reader = nullptr);
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;
  ~XmlParser();

  _xmlParserCtxt* context() const { return ctxt_; }
  // The parser a handler was called for (handlers get the context as user data).
  static XmlParser& Of(void* ctx);
  void* reader() const { return reader_; }

  // Parses to the end. A text that is not well-formed, namespaces included, is the
  // RunError "El documento <file> no es XML válido (línea N)." with what the
  // parser found as its detail (in Spanish where it is a common complaint); an
  // empty or unreadable input, or a text beyond the parser's limit, is reported
  // as such.
  // Returns the tree, or null when the tree handlers were replaced or Stop was
  // called.
  XmlDocPtr Run();
  // From a handler: the parse ends here, and Run returns null without an error.
  void Stop();
  // From a handler: the parse ends here as a document that is not well-formed,
  // at the parser's current line, with `detail` as the parser's words.
  void Fail(std::string detail);
  // From a handler: the parse ends here at a text beyond the parser's limit,
  // reported as the tree builder reports it: a document too large to read.
  void FailTooLarge();
  bool stopped() const { return stopped_; }
  // The parser's error channel: the first error at `line` is the one reported,
  // `detail` in the words the person will read.
  void Note(int line, const std::string& detail, bool too_large = false);

 private:
  XmlInput& input_;
  std::string shown_;
  void* reader_;
  _xmlParserCtxt* ctxt_ = nullptr;
  bool stopped_ = false;
  bool failed_ = false;
  int line_ = 0;
  std::string detail_;
  bool too_large_ = false;
  bool seen_ = false;  // the first error is kept; later ones are usually its consequences
};

// Parses `input` into a tree (XmlParser left as it is).
XmlDocPtr ParseXml(XmlInput& input, const std::string& file);

// Prepares libxml2 once per process (safe to call any number of times).
void InitXmlLibrary();

}  // namespace tt
