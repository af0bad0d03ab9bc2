/*
 * Reads and writes the levels file and turns its lines into changes in the course editor.
 * ReadLevelsFile checks the whole file line by line and returns only when every line has passed.
 * Its result then feeds RepeatedKeys, UnstorableWarning and UnknownKeys for the dialog's warnings,
 * and ApplyLevels to set the editor. WriteLevelsFile is the reverse: a header, then one trimmed
 * line per course, refusing any value that would split a field or a line.
 */
#include "export/levels_file.h"

#include <fstream>
#include <map>
#include <set>

#include "exchange/atomic_file.h"
#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/coding_warnings.h"

namespace tt {
namespace {

// The file's columns are the course table's own.
const std::string kHeader = KeyFields({CURSOST::CLAVE, CURSOST::NIVEL, CURSOST::CURSO});

// Splits at every ';' and trims each part: "a;;b" gives three parts with an empty middle one, and
// a line without ';' gives one part, so field counts are exact.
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

// The lead byte gives the sequence length, and each following byte must have the form 10xxxxxx.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = b < 0x80             ? 1
                    : (b & 0xE0) == 0xC0 ? 2
                    : (b & 0xF0) == 0xE0 ? 3
                    : (b & 0xF8) == 0xF0 ? 4
                                         : 0;
    // Lead bytes 0xC0 and 0xC1 are refused, as is a sequence cut off at the end of the text.
    if (length == 0 || (length == 2 && b < 0xC2) || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The error carries the line number as its position and the line text as its value.
RunError LineError(const std::filesystem::path& file, int number, const std::string& what,
                   const std::string& text) {
  return RunError("La línea " + std::to_string(number) + " del fichero de niveles " + what,
                  {PathText(file), "", number, "", text});
}

}  // namespace

std::vector<LevelLine> ReadLevelsFile(const std::filesystem::path& file) {
  // Binary mode keeps each '\r' in the text read, so CR LF lines are handled by the strip below.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RunError("No existe el fichero de niveles", {PathText(file)});
  std::vector<LevelLine> lines;
  std::string text;
  int number = 0;
  bool header_seen = false;
  while (std::getline(in, text)) {
    ++number;
    // A byte-order mark is removed from the first line only.
    if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!IsUtf8(text)) {
      // The line is shown converted from Windows-1252, since as it stands it is not valid UTF-8.
      throw LineError(file, number,
                      "no está en UTF-8: guárdelo con esa codificación (en el Bloc de notas, "
                      "\"Guardar como\", codificación UTF-8)",
                      Cp1252ToUtf8(text));
    }
    // Blank lines are skipped before the header test, so the header is the first non-blank line;
    // number still counts them, so errors name the real line.
    if (IsBlank(text)) continue;
    std::vector<std::string> parts = Split(text);
    if (!header_seen) {
      // Compared after UpperAscii, so "clave;nivel;curso" is accepted too.
      if (parts.size() != 3 || UpperAscii(parts[0]) != CURSOST::CLAVE ||
          UpperAscii(parts[1]) != CURSOST::NIVEL || UpperAscii(parts[2]) != CURSOST::CURSO) {
        throw RunError("La primera línea del fichero de niveles debe ser CLAVE;NIVEL;CURSO",
                       {PathText(file), "", number, "", text});
      }
      header_seen = true;
      continue;
    }
    if (parts.size() != 3) {
      throw LineError(file, number, "no tiene tres campos (CLAVE;NIVEL;CURSO)", text);
    }
    lines.push_back({parts[0], parts[1], parts[2], number});
  }
  // Reached for a file that is empty or holds only blank lines.
  if (!header_seen) {
    throw RunError("El fichero de niveles está vacío: su primera línea debe ser CLAVE;NIVEL;CURSO",
                   {PathText(file)});
  }
  return lines;
}

void WriteLevelsFile(const std::filesystem::path& file, const std::vector<CourseRow>& rows) {
  std::string text = kHeader + "\n";
  for (const CourseRow& row : rows) {
    for (const std::string* value : {&row.clave, &row.nivel, &row.curso}) {
      // Every value is checked before anything is written, so a refused value leaves the file
      // untouched.
      if (value->find_first_of(";\r\n") != std::string::npos) {
        throw RunError("No se pueden guardar los niveles: el curso " + AllTrim(row.clave) +
                           " tiene un «;» o un salto de línea en su clave, nivel o curso",
                       {PathText(file), "", -1, "", *value});
      }
    }
    // Written trimmed, matching the trim Split applies when reading.
    text += AllTrim(row.clave) + ";" + AllTrim(row.nivel) + ";" + AllTrim(row.curso) + "\n";
  }
  WriteFileAtomically(file, text);
}

std::vector<RepeatedKey> RepeatedKeys(const std::vector<LevelLine>& lines) {
  std::vector<RepeatedKey> keys;
  std::map<std::string, size_t> index;
  for (const LevelLine& line : lines) {
    // emplace keeps the first index for each key, so keys stays in first-line order while later
    // lines add their numbers.
    auto [it, first] = index.emplace(line.clave, keys.size());
    if (first) keys.push_back({line.clave, {}});
    keys[it->second].lines.push_back(line.line);
  }
  // Only keys seen on at least two lines remain.
  std::erase_if(keys, [](const RepeatedKey& key) { return key.lines.size() < 2; });
  return keys;
}

std::optional<std::string> UnstorableWarning(const std::vector<LevelLine>& lines) {
  // A repeated key counts once, with its last line, as ApplyLevels takes it.
  std::vector<CourseRow> typed;
  std::map<std::string, size_t> row_of;
  for (const LevelLine& line : lines) {
    // Each repeated key keeps the slot of its first line but takes the values of its last: lines
    // A=1, A=2 give one row with A=2.
    auto [it, first] = row_of.emplace(line.clave, typed.size());
    if (first) typed.push_back({});
    typed[it->second] = {line.clave, "", line.nivel, line.curso};
  }
  // Only the first Unstorable warning's text is returned.
  for (const CodingWarning& warning : CodingWarnings(typed))
    if (warning.kind == CodingWarning::Kind::Unstorable) return warning.text;
  return std::nullopt;
}

std::vector<LevelLine> UnknownKeys(const CourseEditor& editor,
                                   const std::vector<LevelLine>& lines) {
  std::set<std::string> keys;
  // Keys are compared character for character with the editor's claves.
  for (size_t i = 0; i < editor.RowCount(); ++i) keys.insert(editor.Row(i).clave);
  std::vector<LevelLine> unknown;
  for (const LevelLine& line : lines) {
    if (!keys.count(line.clave)) unknown.push_back(line);
  }
  return unknown;
}

size_t ApplyLevels(CourseEditor& editor, const std::vector<LevelLine>& lines) {
  std::set<size_t> set;
  for (const LevelLine& line : lines) {
    // Every editor row with the key is set, not only the first, and a later line overwrites an
    // earlier one. The set counts distinct rows, so lines A, A, B with one row each return 2.
    for (size_t i = 0; i < editor.RowCount(); ++i) {
      if (editor.Row(i).clave != line.clave) continue;
      editor.SetNivel(i, line.nivel);
      editor.SetCurso(i, line.curso);
      set.insert(i);
    }
  }
  return set.size();
}

}  // namespace tt
