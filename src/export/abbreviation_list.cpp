/*
 * Stores abbreviations case-folded, so lookups and additions ignore letter case. FirstFree also
 * remembers, per folded prefix, the k where its last search ended and resumes from there.
 */
#include "export/abbreviation_list.h"

#include <algorithm>

#include "exchange/text_helpers.h"

namespace tt {

bool AbbreviationList::Contains(std::string_view abbreviation) const {
  return folded_.count(FoldCase(abbreviation)) != 0;
}

void AbbreviationList::Add(std::string_view abbreviation) {
  folded_.insert(FoldCase(abbreviation));
}

std::optional<std::string> AbbreviationList::FirstFree(
    const std::string& prefix, size_t first, size_t end,
    const std::function<std::string(size_t)>& suffix) {
  const std::string key = FoldCase(prefix);
  auto resume = resume_.find(key);
  size_t k = resume == resume_.end() ? first : std::max(first, resume->second);
  for (; k < end; ++k) {
    std::string candidate = prefix + suffix(k);
    if (!Contains(candidate)) {
      // k itself is kept, not k + 1: the caller may not Add the candidate, and then the next call
      // offers it again.
      resume_[key] = k;
      return candidate;
    }
  }
  resume_[key] = end;
  return std::nullopt;
}

}  // namespace tt
