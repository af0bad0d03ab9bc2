#include "schoolgen/xml_text.h"

namespace tt::schoolgen {

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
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

XmlText::XmlText(const std::vector<std::pair<std::string, std::string>>& servicio_attributes) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO";
  for (const auto& [name, value] : servicio_attributes) {
    text_ += " " + name + "=\"" + Escape(value) + "\"";
  }
  text_ += ">\n  <BLOQUE_DATOS>\n";
  depth_ = 2;
}

void XmlText::Indent() { text_.append(static_cast<size_t>(depth_) * 2, ' '); }

void XmlText::Open(const std::vector<std::pair<std::string, std::string>>& attributes) {
  Indent();
  text_ += "<grupo_datos";
  for (const auto& [name, value] : attributes) {
    text_ += " " + name + "=\"" + Escape(value) + "\"";
  }
  text_ += ">\n";
  ++depth_;
}

void XmlText::Close() {
  --depth_;
  Indent();
  text_ += "</grupo_datos>\n";
}

void XmlText::Dato(std::string_view name, std::string_view value) {
  Indent();
  text_ += "<dato nombre_dato=\"";
  text_ += name;
  text_ += "\">";
  text_ += Escape(value);
  text_ += "</dato>\n";
}

void XmlText::Record(const std::vector<std::pair<std::string, std::string>>& datos) {
  Open();
  for (const auto& [name, value] : datos) Dato(name, value);
  Close();
}

std::string XmlText::Finish() {
  while (depth_ > 2) Close();
  text_ += "  </BLOQUE_DATOS>\n</SERVICIO>\n";
  depth_ = 0;
  return std::move(text_);
}

}  // namespace tt::schoolgen
