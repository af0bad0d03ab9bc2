// Safe parsing of untrusted XML into a libxml2 tree.
//
// Nothing outside the given bytes is ever read: no network, no external entities,
// no external DTD subset, no entity substitution, no default attributes from a DTD,
// and libxml2's default size limits (no "huge" mode). Internal entities stay as
// references in the tree. Nothing is printed: problems come back as RunError.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct _xmlDoc;

namespace tt {

struct XmlDocFree {
  void operator()(_xmlDoc* doc) const;
};
using XmlDocPtr = std::unique_ptr<_xmlDoc, XmlDocFree>;

// Parses `bytes` (any encoding libxml2 detects or the declaration names). A text
// that is not well-formed, namespaces included, throws RunError "El documento no es
// XML válido" with `file` in the context and the parser's line and message.
XmlDocPtr ParseXml(std::string_view bytes, const std::string& file);

// Prepares libxml2 once per process (safe to call any number of times).
void InitXmlLibrary();

}  // namespace tt
