// The rows of a table held compactly: the values of all rows in one buffer, each
// row a run of values with the end of each, so that a table of many short values
// costs little more than its text. Values are the texts dbf_file.h describes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class DbfRows {
 public:
  DbfRows() = default;
  explicit DbfRows(size_t field_count) : field_count_(field_count) {}

  size_t field_count() const { return field_count_; }
  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }

  // Valid until the rows change.
  std::string_view Value(size_t row, size_t field) const {
    const uint32_t* ends = &ends_[row * field_count_];
    const size_t begin = field == 0 ? 0 : ends[field - 1];
    return std::string_view(bytes_).substr(starts_[row] + begin, ends[field] - begin);
  }
  std::vector<std::string> Row(size_t row) const;
  bool RowEquals(size_t row, const std::vector<std::string>& values) const;

  // Room for `rows` more rows holding `bytes` bytes of values in all.
  void Reserve(size_t rows, size_t bytes);
  // A row of field_count() values, at the end.
  void Append(const std::vector<std::string>& values);
  // Appending value by value: AddValue field_count() times, then EndRow.
  void AddValue(std::string_view value);
  void EndRow();
  // Replaces the values of a stored row.
  void Replace(size_t row, const std::vector<std::string>& values);

 private:
  void Compact();

  size_t field_count_ = 0;
  std::string bytes_;
  std::vector<size_t> starts_;  // per row: where its values begin in bytes_
  std::vector<uint32_t> ends_;  // per row and field: end of the value within its row
  size_t row_start_ = 0;        // of the row being appended
  size_t pending_ = 0;          // values added to the row being appended
  size_t garbage_ = 0;          // bytes of replaced rows still in bytes_
};

}  // namespace tt
