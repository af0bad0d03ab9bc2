// Builds exchange documents for tests: sections, records and datos in order,
// written on one line (Indented() gives the same document with line breaks and
// indentation, as many real exports are written). Values are UTF-8.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tt::testing {

struct Dato {
  std::string name;  // nombre_dato
  std::string value;
};

class XmlBuilder {
 public:
  // Starts a section <grupo_datos seq="name">.
  XmlBuilder& Section(const std::string& name);
  // A dato directly under the current section.
  XmlBuilder& SectionDato(const std::string& name, const std::string& value);
  // A record of the current section with these datos.
  XmlBuilder& Record(const std::vector<Dato>& datos);
  // A record whose datos carry generated names D0, D1, ... .
  XmlBuilder& Values(const std::vector<std::string>& values);

  std::string Xml(
      const std::string& declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") const;
  std::string Indented(
      const std::string& declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") const;

 private:
  struct Rec {
    std::vector<Dato> datos;
  };
  struct Sec {
    std::string name;
    std::vector<Dato> own;
    std::vector<Rec> records;
  };
  std::string Build(const std::string& declaration, bool indent) const;
  std::vector<Sec> sections_;
};

// Escapes &, <, >, " for element text and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace tt::testing
