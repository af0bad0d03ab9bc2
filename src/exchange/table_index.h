// The index a Table keeps per set of key fields: a hash from the key to the
// rows holding it, in stored order, so the first match is one look-up away.
// Internal to the table layer.
#pragma once

#include <algorithm>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <tuple>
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
  // Keys and their lists live in one arena, in the order they were indexed: a
  // large table's index is then a few large blocks, quick to walk and to free,
  // rather than a small allocation per key. What an edit leaves behind stays in
  // the arena until the table closes.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  std::pmr::monotonic_buffer_resource arena;
  std::pmr::unordered_map<std::pmr::string, RowList, KeyHash, KeyEqual> rows{&arena};

  // The list of `key`, made empty when the key is new.
  RowList& ListOf(std::string_view key) {
    const auto found = rows.find(key);
    if (found != rows.end()) return found->second;
    return rows.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>())
        .first->second;
  }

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

  void Insert(const std::string& key, size_t row) { ListOf(key).Insert(row); }

  void Erase(const std::string& key, size_t row) {
    const auto list = rows.find(std::string_view(key));
    if (list == rows.end()) return;
    list->second.Erase(row);
    if (list->second.empty()) rows.erase(list);
  }
};

}  // namespace tt
