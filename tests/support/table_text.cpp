#include "support/table_text.h"

#include "exchange/cp1252.h"

namespace tt::testing {

void WriteRows(Table table, const std::vector<FieldValues>& rows, RowText text) {
  for (const FieldValues& row : rows) {
    table.Append();
    for (const auto& [field, value] : row) {
      table.SetText(field, text == RowText::Utf8 ? Utf8ToCp1252(value) : value);
    }
    table.Post();
  }
  table.Close();
}

std::vector<std::vector<std::string>> ReadRowsUtf8(const Table& table,
                                                   const std::vector<std::string>& fields) {
  std::vector<std::vector<std::string>> rows;
  for (size_t row = 0; row < table.RecordCount(); ++row) {
    std::vector<std::string> values;
    for (const std::string& field : fields)
      values.push_back(Cp1252ToUtf8(table.ValueAt(row, field)));
    rows.push_back(std::move(values));
  }
  return rows;
}

std::vector<std::string> NoticeTexts(const Diagnostics& diagnostics) {
  std::vector<std::string> out;
  for (const Notice& n : diagnostics.notices()) out.push_back(n.reason + ": " + n.detail);
  return out;
}

}  // namespace tt::testing
