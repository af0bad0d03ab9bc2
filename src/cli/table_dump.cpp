#include "cli/table_dump.h"

#include <ostream>

#include "exchange/cp1252.h"
#include "exchange/dbf_file.h"
#include "exchange/path_text.h"

namespace tt::cli {
namespace {

std::string CsvQuote(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Tabs and line breaks inside a value would break the columns of the plain listing.
std::string Flatten(std::string value) {
  for (char& c : value) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return value;
}

void WriteRow(const std::vector<std::string>& cells, DumpFormat format, std::ostream& out) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out << (format == DumpFormat::Csv ? "," : "\t");
    out << (format == DumpFormat::Csv ? CsvQuote(cells[i]) : Flatten(cells[i]));
  }
  out << "\n";
}

std::string Describe(const DbfField& f) {
  std::string text = f.name + " " + f.type + "(" + std::to_string(f.length);
  if (f.decimals) text += "," + std::to_string(f.decimals);
  return text + ")";
}

}  // namespace

void DumpTable(const std::filesystem::path& file, DumpFormat format, std::ostream& out) {
  DbfContents table = ReadDbf(file);
  if (format == DumpFormat::Tabs) {
    out << "# " + PathText(file.filename()) + ": " + std::to_string(table.rows.size()) +
               " filas\n# campos:";
    for (const DbfField& f : table.fields) out << " " << Describe(f);
    out << "\n";
  }
  std::vector<std::string> header;
  for (const DbfField& f : table.fields) header.push_back(f.name);
  WriteRow(header, format, out);
  for (const auto& row : table.rows) {
    std::vector<std::string> cells;
    for (const std::string& v : row) cells.push_back(Cp1252ToUtf8(v));
    WriteRow(cells, format, out);
  }
}

}  // namespace tt::cli
