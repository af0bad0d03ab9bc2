#include "cli/levels_file.h"

#include <fstream>

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

namespace tt::cli {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t semi = line.find(';', start);
    parts.push_back(
        AllTrim(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return parts;
}

}  // namespace

std::vector<LevelLine> ReadLevelsFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RunError("No existe el fichero de niveles", {PathText(file)});
  std::vector<LevelLine> lines;
  std::string text;
  int number = 0;
  bool header_seen = false;
  while (std::getline(in, text)) {
    ++number;
    if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (IsBlank(text)) continue;
    std::vector<std::string> parts = Split(text);
    if (!header_seen) {
      if (parts.size() != 3 || UpperAscii(parts[0]) != "CLAVE" || UpperAscii(parts[1]) != "NIVEL" ||
          UpperAscii(parts[2]) != "CURSO") {
        throw RunError("La primera línea del fichero de niveles debe ser CLAVE;NIVEL;CURSO",
                       {PathText(file), "", number, "", text});
      }
      header_seen = true;
      continue;
    }
    if (parts.size() != 3) {
      throw RunError("La línea del fichero de niveles no tiene tres campos (CLAVE;NIVEL;CURSO)",
                     {PathText(file), "", number, "", text});
    }
    lines.push_back({parts[0], parts[1], parts[2], number});
  }
  if (!header_seen) {
    throw RunError("El fichero de niveles está vacío: su primera línea debe ser CLAVE;NIVEL;CURSO",
                   {PathText(file)});
  }
  return lines;
}

}  // namespace tt::cli
