// The rows of a table that hold one key, in stored order. Most keys of the working
// tables name a single row, so the first is kept inline and only the further ones
// take memory of their own: a large table's index then costs one allocation per
// repeated key instead of one per key. Row numbers fit 32 bits, as a dBase file's
// record count does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace tt {

class RowList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = size_t;

    Iterator() = default;
    Iterator(const RowList* list, size_t at) : list_(list), at_(at) {}
    size_t operator*() const { return (*list_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const RowList* list_ = nullptr;
    size_t at_ = 0;
  };

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  size_t front() const { return first_; }
  size_t operator[](size_t at) const { return at == 0 ? first_ : rest_[at - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }
  std::vector<size_t> ToVector() const { return std::vector<size_t>(begin(), end()); }

  // The position of the first listed row after `row`; size() when there is none.
  size_t PositionAfter(size_t row) const {
    if (count_ == 0 || row < first_) return 0;
    return 1 +
           static_cast<size_t>(std::upper_bound(rest_.begin(), rest_.end(), row) - rest_.begin());
  }

  // A row after every row already listed (rows appended to the table).
  void PushBack(size_t row) {
    if (count_ == 0)
      first_ = static_cast<uint32_t>(row);
    else
      rest_.push_back(static_cast<uint32_t>(row));
    ++count_;
  }

  // A row at its place in stored order; nothing when it is listed already.
  void Insert(size_t row) {
    const auto value = static_cast<uint32_t>(row);
    if (count_ == 0) {
      first_ = value;
    } else if (value < first_) {
      rest_.insert(rest_.begin(), first_);
      first_ = value;
    } else if (value == first_) {
      return;
    } else {
      const auto at = std::lower_bound(rest_.begin(), rest_.end(), value);
      if (at != rest_.end() && *at == value) return;
      rest_.insert(at, value);
    }
    ++count_;
  }

  void Erase(size_t row) {
    const auto value = static_cast<uint32_t>(row);
    if (count_ == 0) return;
    if (value == first_) {
      if (!rest_.empty()) {
        first_ = rest_.front();
        rest_.erase(rest_.begin());
      }
    } else {
      const auto at = std::lower_bound(rest_.begin(), rest_.end(), value);
      if (at == rest_.end() || *at != value) return;
      rest_.erase(at);
    }
    --count_;
  }

 private:
  uint32_t first_ = 0;
  uint32_t count_ = 0;
  std::vector<uint32_t> rest_;
};

}  // namespace tt
