// The index a Table keeps per set of key fields: a hash from the key to the
// rows holding it, in stored order, so the first match is one look-up away.
// Internal to the table layer.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/row_list.h"
#include "exchange/table.h"

namespace tt {

struct Table::Index {
  std::vector<size_t> fields;
  // The field lists that named it ("CASIG;CGRUP"), so a look-up repeated in a loop
  // finds its index without resolving the names again.
  std::vector<std::string> spellings;
  std::unordered_map<std::string, RowList> rows;

  // Values joined with their lengths, so that no two different lists meet.
  template <typename Value>
  static std::string Key(const std::vector<size_t>& fields, Value value_of) {
    std::string key;
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string_view value = value_of(i);
      key += std::to_string(value.size());
      key += ':';
      key += value;
    }
    return key;
  }

  std::string KeyOfRow(const DbfRows& rows, size_t row) const {
    return Key(fields, [&](size_t i) { return rows.Value(row, fields[i]); });
  }

  std::string KeyOfValues(const std::vector<std::string>& values) const {
    return Key(fields, [&](size_t i) -> std::string_view { return values[fields[i]]; });
  }

  void Insert(const std::string& key, size_t row) { rows[key].Insert(row); }

  void Erase(const std::string& key, size_t row) {
    const auto list = rows.find(key);
    if (list == rows.end()) return;
    list->second.Erase(row);
    if (list->second.empty()) rows.erase(list);
  }
};

}  // namespace tt
