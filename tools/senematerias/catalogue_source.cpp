#include "senematerias/catalogue_source.h"

#include <map>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/text_helpers.h"

namespace tt::tools {
namespace {

constexpr const char* kHeaderFields[] = {"NOMBRE", "COD", "CODLARGO"};

struct Line {
  std::string text;
  int number = 0;
};

std::vector<Line> SplitLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({std::string(line), ++number});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsIgnored(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(AllTrim(line.substr(start, tab == std::string::npos ? tab : tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

class Checker {
 public:
  Checker(const std::string& source, const TableLayout& layout) : source_(source) {
    for (const FieldSpec& f : layout.fields) widths_[f.name] = f.width;
    for (const char* name : kHeaderFields) {
      if (!widths_.count(name)) {
        throw RunError(std::string("La tabla SENEMATERIAS no tiene el campo ") + name, {source});
      }
    }
  }

  [[noreturn]] void Fail(const std::string& message, const Line& line, const std::string& field,
                         const std::string& value) const {
    throw RunError("Línea " + std::to_string(line.number) + ": " + message,
                   {source_, "", line.number, field, value});
  }

  // Converts one field to Windows-1252, refusing what would not come back unchanged:
  // malformed UTF-8 and characters the table cannot store.
  std::string Convert(const std::string& utf8, const Line& line, const std::string& field) const {
    for (unsigned char c : utf8) {
      if (c < 0x20 || c == 0x7F) {
        Fail("El catálogo de materias tiene un carácter de control", line, field, "");
      }
    }
    std::string cp1252 = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(cp1252) != utf8) {
      Fail("El valor no es UTF-8 válido o tiene caracteres que Windows-1252 no puede guardar", line,
           field, Cp1252ToUtf8(cp1252));
    }
    if (cp1252.empty()) Fail("Falta el valor del campo " + field, line, field, "");
    if (static_cast<int>(cp1252.size()) > widths_.at(field)) {
      Fail("El valor del campo " + field + " tiene más de " + std::to_string(widths_.at(field)) +
               " caracteres",
           line, field, utf8);
    }
    return cp1252;
  }

 private:
  std::string source_;
  std::map<std::string, int> widths_;
};

void CheckHeader(const std::vector<std::string>& fields, const Line& line, const Checker& check) {
  bool ok = fields.size() == 3;
  for (size_t i = 0; ok && i < 3; ++i) ok = UpperAscii(fields[i]) == kHeaderFields[i];
  if (!ok) {
    check.Fail("La primera línea del catálogo de materias debe ser NOMBRE<TAB>COD<TAB>CODLARGO",
               line, "", line.text);
  }
}

}  // namespace

std::vector<CatalogueEntry> ParseCatalogue(std::string_view utf8_text,
                                           const std::string& source_name,
                                           const TableLayout& layout) {
  Checker check(source_name, layout);
  std::vector<CatalogueEntry> entries;
  std::map<std::string, int> name_lines, code_lines;
  bool header_seen = false;
  for (const Line& line : SplitLines(utf8_text)) {
    if (IsIgnored(line.text)) continue;
    std::vector<std::string> fields = SplitFields(line.text);
    if (!header_seen) {
      CheckHeader(fields, line, check);
      header_seen = true;
      continue;
    }
    if (fields.size() != 3) {
      check.Fail(
          "La línea del catálogo de materias no tiene tres campos separados por tabuladores "
          "(NOMBRE, COD, CODLARGO)",
          line, "", line.text);
    }
    CatalogueEntry entry{check.Convert(fields[0], line, "NOMBRE"),
                         check.Convert(fields[1], line, "COD"),
                         check.Convert(fields[2], line, "CODLARGO"), line.number};
    if (auto [it, fresh] = name_lines.emplace(entry.nombre, line.number); !fresh) {
      check.Fail("La materia ya aparece en la línea " + std::to_string(it->second), line, "NOMBRE",
                 fields[0]);
    }
    if (auto [it, fresh] = code_lines.emplace(entry.cod, line.number); !fresh) {
      check.Fail("El código ya lo tiene la materia de la línea " + std::to_string(it->second), line,
                 "COD", fields[1]);
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) {
    throw RunError("El catálogo de materias no contiene ninguna materia", {source_name});
  }
  return entries;
}

}  // namespace tt::tools
