// Texts kept once however often they occur: a school's timetable repeats a few
// hundred keys over hundreds of thousands of sessions, so each session holds small
// ids instead of copies. An id stays valid, and its text unchanged, for the life
// of the pool; equal texts have equal ids.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tt {

using TextId = uint32_t;

class TextPool {
 public:
  TextPool() { Intern({}); }  // id 0 is the empty text
  TextPool(const TextPool&) = delete;
  TextPool& operator=(const TextPool&) = delete;
  // Moving a deque keeps its elements where they are, and so the views on them.
  TextPool(TextPool&&) = default;

  TextId Intern(std::string_view text) {
    if (auto it = ids_.find(text); it != ids_.end()) return it->second;
    const auto id = static_cast<TextId>(texts_.size());
    // A deque never moves its elements: the views in ids_ stay good.
    const std::string& kept = texts_.emplace_back(text);
    ids_.emplace(kept, id);
    return id;
  }
  const std::string& Text(TextId id) const { return texts_.at(id); }

 private:
  std::deque<std::string> texts_;
  std::unordered_map<std::string_view, TextId> ids_;
};

}  // namespace tt
