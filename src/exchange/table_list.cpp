/*
 * Writes and reads the list of tables that a change of the working folder leaves beside the files
 * it set aside. TableListText writes one line per name, "NAME sustituida" or "NAME añadida", or
 * bare names for a bare list. ParseTableList splits the text into lines and words and checks each
 * name against the export's tables. It refuses SOLUC, a repeated name, and lines that mix the bare
 * and worded forms. ReadTableList checks that the file exists, is a regular file and is small
 * enough before reading it whole and handing it to ParseTableList. Every refusal is a RunError
 * naming the file.
 */
#include "exchange/table_list.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

// The parser compares these words byte for byte with what TableListText wrote. Both sides use
// these same constants, so a list this code writes reads back here, whatever bytes the source
// encoding gives the ñ.
constexpr const char* kReplaced = "sustituida";
constexpr const char* kAdded = "añadida";
// Fourteen tables take a few hundred bytes; anything much larger is no list.
constexpr std::uintmax_t kMaxListBytes = 64 * 1024;

// Accepts 1 to 32 ASCII letters, digits or underscores. A path, a dot or any other punctuation is
// refused before the name is upper-cased and looked up.
bool IsTableName(std::string_view word) {
  if (word.empty() || word.size() > 32) return false;
  for (char c : word) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Splits on spaces only, and a run of spaces counts as one gap: "  ASIGT   sustituida " gives
// {"ASIGT", "sustituida"}. A tab stays inside a word, where IsTableName then refuses it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < line.size()) {
    if (line[start] == ' ') {
      ++start;
      continue;
    }
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

// Marked [[noreturn]] so that callers can use it as the last step of a branch, as the else in
// ParseTableList does, with nothing after it.
[[noreturn]] void Damaged(const std::filesystem::path& file, const std::string& why) {
  throw RunError("La lista de tablas " + PathText(file) + " está dañada: " + why + ".",
                 FileContext(file));
}

[[noreturn]] void LineNotUnderstood(const std::filesystem::path& file, int number) {
  Damaged(file, "la línea " + std::to_string(number) + " no tiene la forma «NOMBRE " + kReplaced +
                    "» ni «NOMBRE " + kAdded + "»");
}

// The table a line names, checked against the tables an export writes.
std::string CheckedName(std::string_view word, const std::filesystem::path& file, int number) {
  // Form first, then SOLUC with a message of its own, then membership in the export, so each kind
  // of bad name gets its own message.
  if (!IsTableName(word)) LineNotUnderstood(file, number);
  const std::string name = UpperAscii(word);
  if (name == "SOLUC") {
    throw RunError("La lista de tablas " + PathText(file) +
                       " nombra SOLUC, el horario de Tempolix, que nunca se restaura.",
                   FileContext(file));
  }
  if (!layouts::IsExportTable(name)) {
    throw RunError("La lista de tablas " + PathText(file) + " nombra " + name +
                       ", que no es una tabla de la exportación.",
                   FileContext(file));
  }
  return name;
}

}  // namespace

// std::set iterates in sorted order, so replaced names come out alphabetically, then added names.
// A bare list writes its names alone, while added names always carry their word.
std::string TableListText(const TableList& list) {
  std::string text;
  for (const std::string& name : list.replaced)
    text += name + (list.bare ? "" : std::string(" ") + kReplaced) + "\n";
  for (const std::string& name : list.added) text += name + " " + kAdded + "\n";
  return text;
}

TableList ParseTableList(std::string_view text, const std::filesystem::path& file) {
  // A NUL byte means the file is not text at all, so it is refused before any line is looked at.
  if (text.find('\0') != std::string_view::npos) Damaged(file, "no es un texto");
  TableList list;
  // The first line that names a table fixes the form for all the others. After "ASIGT sustituida",
  // a later one-word line fails, and after a bare "ASIGT", any two-word line fails.
  std::optional<bool> bare;  // known from the first line that names a table
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // When the last line has no newline, end equals the size and start goes past it, which ends
    // the loop. Blank lines still count, so the line numbers in messages match the file.
    start = end + 1;
    ++number;
    // Drops the '\r' of a CRLF ending, so lists written on Windows parse the same way.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    if (words.size() > 2 || (bare && *bare != (words.size() == 1))) LineNotUnderstood(file, number);
    bare = words.size() == 1;
    const std::string name = CheckedName(words[0], file, number);
    std::set<std::string>* kind = nullptr;
    // A one-word line can only occur in a bare list, and it counts as replaced.
    if (words.size() == 1 || words[1] == kReplaced)
      kind = &list.replaced;
    else if (words[1] == kAdded)
      kind = &list.added;
    else
      LineNotUnderstood(file, number);
    // Checks both sets, so "X sustituida" followed by "X añadida" is refused. Names are
    // upper-cased first, so "asigt" and "ASIGT" count as the same table.
    if (list.replaced.count(name) != 0 || list.added.count(name) != 0)
      Damaged(file, "nombra " + name + " dos veces");
    kind->insert(name);
  }
  // Empty text, or text with only blank lines, gives empty sets and a list that is not bare.
  list.bare = bare.value_or(false);
  return list;
}

TableList ReadTableList(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code form does not throw. When status fails for any reason other than a missing
  // file, the type it reports is not regular, and the file is reported as damaged.
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    throw RunError("Falta la lista de tablas " + PathText(file) + ".", FileContext(file));
  }
  if (!std::filesystem::is_regular_file(status)) Damaged(file, "no es un archivo normal");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // The size limit is skipped when file_size fails; the read below then still runs.
  if (!error && size > kMaxListBytes)
    Damaged(file, "es demasiado grande para ser una lista de tablas");
  std::ifstream in(file, std::ios::binary);
  // Reads in binary so that '\r' and NUL bytes reach the parser unchanged.
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad() || !in.is_open())
    throw RunError("No se puede leer la lista de tablas " + PathText(file) + ".",
                   FileContext(file));
  return ParseTableList(text, file);
}

}  // namespace tt
