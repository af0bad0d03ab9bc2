#include "support/xml_builder.h"

namespace tt::testing {

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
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
        out += c;
    }
  }
  return out;
}

XmlBuilder& XmlBuilder::Section(const std::string& name) {
  sections_.push_back({name, {}, {}});
  return *this;
}

XmlBuilder& XmlBuilder::SectionDato(const std::string& name, const std::string& value) {
  sections_.back().own.push_back({name, value});
  return *this;
}

XmlBuilder& XmlBuilder::Record(const std::vector<Dato>& datos) {
  sections_.back().records.push_back({datos});
  return *this;
}

XmlBuilder& XmlBuilder::Values(const std::vector<std::string>& values) {
  std::vector<Dato> datos;
  for (size_t i = 0; i < values.size(); ++i) datos.push_back({"D" + std::to_string(i), values[i]});
  return Record(datos);
}

std::string XmlBuilder::Xml(const std::string& declaration) const {
  return Build(declaration, false);
}
std::string XmlBuilder::Indented(const std::string& declaration) const {
  return Build(declaration, true);
}

std::string XmlBuilder::Build(const std::string& declaration, bool indent) const {
  auto nl = [&](int depth) { return indent ? "\n" + std::string(2 * depth, ' ') : std::string(); };
  auto dato = [&](const Dato& d, int depth) {
    return nl(depth) + "<dato nombre_dato=\"" + XmlEscape(d.name) + "\">" + XmlEscape(d.value) +
           "</dato>";
  };
  std::string out =
      declaration + (declaration.empty() ? "" : "\n") + "<SERVICIO>" + nl(1) + "<BLOQUE_DATOS>";
  for (const Sec& s : sections_) {
    out += nl(2) + "<grupo_datos seq=\"" + XmlEscape(s.name) + "\">";
    for (const Dato& d : s.own) out += dato(d, 3);
    for (const Rec& r : s.records) {
      out += nl(3) + "<grupo_datos>";
      for (const Dato& d : r.datos) out += dato(d, 4);
      out += nl(3) + "</grupo_datos>";
    }
    out += nl(2) + "</grupo_datos>";
  }
  out += nl(1) + "</BLOQUE_DATOS>" + nl(0) + "</SERVICIO>\n";
  return out;
}

}  // namespace tt::testing
