/*
 * Keeps all rows' values back to back in one string: starts_ holds each row's offset into bytes_,
 * and ends_ holds, for each row and field, where that value ends relative to the row's start, so
 * value f spans ends[f-1] (or 0) to ends[f]. A row is added whole with Append, or piece by piece
 * with AddValue then EndRow. Replace writes a row anew at the end of bytes_ and counts the old
 * bytes as garbage, which Compact reclaims once it passes half of the buffer.
 */
#include "exchange/dbf_rows.h"

#include <stdexcept>
#include <utility>

namespace tt {

// Copies each value out of the shared buffer, so the result stays valid after later changes to the
// rows.
std::vector<std::string> DbfRows::Row(size_t row) const {
  std::vector<std::string> values;
  values.reserve(field_count_);
  for (size_t field = 0; field < field_count_; ++field) values.emplace_back(Value(row, field));
  return values;
}

// Compares the views in place, with no copies; a vector of the wrong length is simply unequal.
bool DbfRows::RowEquals(size_t row, const std::vector<std::string>& values) const {
  if (values.size() != field_count_) return false;
  for (size_t field = 0; field < field_count_; ++field)
    if (Value(row, field) != values[field]) return false;
  return true;
}

// Only grows capacity; the number of rows and the contents do not change.
void DbfRows::Reserve(size_t rows, size_t bytes) {
  starts_.reserve(starts_.size() + rows);
  ends_.reserve(ends_.size() + rows * field_count_);
  bytes_.reserve(bytes_.size() + bytes);
}

void DbfRows::Append(const std::vector<std::string>& values) {
  if (values.size() != field_count_) throw std::logic_error("DbfRows: wrong number of values");
  for (const std::string& value : values) AddValue(value);
  EndRow();
}

// The first value of a row marks row_start_; each end is relative to it, so the values "ab" and
// "c" store ends 2 and 3.
void DbfRows::AddValue(std::string_view value) {
  if (pending_ == field_count_) throw std::logic_error("DbfRows: too many values in a row");
  if (pending_ == 0) row_start_ = bytes_.size();
  bytes_.append(value);
  ends_.push_back(static_cast<uint32_t>(bytes_.size() - row_start_));
  ++pending_;
}

void DbfRows::EndRow() {
  if (pending_ != field_count_) throw std::logic_error("DbfRows: too few values in a row");
  // With no fields, AddValue is never called and row_start_ is stale, so the current end of the
  // buffer is used instead.
  starts_.push_back(field_count_ == 0 ? bytes_.size() : row_start_);
  pending_ = 0;
}

void DbfRows::Replace(size_t row, const std::vector<std::string>& values) {
  if (values.size() != field_count_) throw std::logic_error("DbfRows: wrong number of values");
  // The row's ends are rewritten in place; only their start moves to the end of the buffer.
  uint32_t* ends = &ends_[row * field_count_];
  // The new values go at the end; the old ones stay behind until a compaction.
  garbage_ += field_count_ == 0 ? 0 : ends[field_count_ - 1];
  starts_[row] = bytes_.size();
  for (size_t field = 0; field < field_count_; ++field) {
    bytes_.append(values[field]);
    ends[field] = static_cast<uint32_t>(bytes_.size() - starts_[row]);
  }
  // For example, a 100-byte buffer holding 51 dead bytes is compacted.
  if (garbage_ > bytes_.size() / 2) Compact();
}

// Copies each live row in row order into a fresh string; ends_ needs no change because its ends
// are relative to the row's start.
void DbfRows::Compact() {
  std::string kept;
  kept.reserve(bytes_.size() - garbage_);
  for (size_t row = 0; row < starts_.size(); ++row) {
    const size_t length = field_count_ == 0 ? 0 : ends_[(row + 1) * field_count_ - 1];
    const size_t start = kept.size();
    kept.append(bytes_, starts_[row], length);
    starts_[row] = start;
  }
  bytes_ = std::move(kept);
  garbage_ = 0;
}

}  // namespace tt
