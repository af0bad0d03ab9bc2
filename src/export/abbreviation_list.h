// The abbreviations a step has given so far (teachers, groups), compared without
// regard to letter case: "ABC" and "abc" are the same abbreviation. Lives for one
// step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tt {

class AbbreviationList {
 public:
  bool Contains(std::string_view abbreviation) const;
  void Add(std::string_view abbreviation);

  // The first of prefix + suffix(k), for k counting up from `first` while below
  // `end`, that is not in the list; nullopt when all are taken. Each call starts
  // where the last call for the same prefix (in any letter case) found its
  // candidate, since the list only grows: a long run of one prefix costs O(1) per
  // call, not a walk from the start. A list is meant for one kind of suffix.
  std::optional<std::string> FirstFree(const std::string& prefix, size_t first, size_t end,
                                       const std::function<std::string(size_t)>& suffix);

 private:
  std::unordered_set<std::string> folded_;
  std::unordered_map<std::string, size_t> resume_;  // folded prefix -> k to start from
};

}  // namespace tt
