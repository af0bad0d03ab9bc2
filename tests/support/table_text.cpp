#include "support/table_text.h"

#include "exchange/cp1252.h"

namespace tt::testing {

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
