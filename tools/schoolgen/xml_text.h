// Writes an exchange document as indented UTF-8 text, the way Séneca lays its
// exports out: one element a line, each dato with its value on its own line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt::schoolgen {

class XmlText {
 public:
  // Starts with the XML declaration and the SERVICIO and BLOQUE_DATOS elements.
  XmlText(const std::vector<std::pair<std::string, std::string>>& servicio_attributes);

  // A section or record: <grupo_datos> with the attributes given (may be none).
  void Open(const std::vector<std::pair<std::string, std::string>>& attributes = {});
  void Close();
  // <dato nombre_dato="name">value</dato>; the value is escaped.
  void Dato(std::string_view name, std::string_view value);
  // A record of datos.
  void Record(const std::vector<std::pair<std::string, std::string>>& datos);

  // Closes what is open and returns the whole text.
  std::string Finish();

 private:
  void Indent();
  std::string text_;
  int depth_ = 0;
};

// Text with &, <, > and " written as entities.
std::string Escape(std::string_view text);

}  // namespace tt::schoolgen
