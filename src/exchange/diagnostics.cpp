/*
 * Collects notices in the order they are added, then folds them into groups keyed by step and
 * reason and prints those groups as text lines.
 */
#include "exchange/diagnostics.h"

namespace tt {

void Diagnostics::Add(std::string step, std::string reason, std::string detail) {
  notices_.push_back({std::move(step), std::move(reason), std::move(detail)});
}

std::vector<NoticeGroup> Diagnostics::Groups() const {
  std::vector<NoticeGroup> groups;
  std::map<std::pair<std::string, std::string>, size_t> index;
  for (const Notice& n : notices_) {
    // The map gives each pair's index in groups, so the groups keep the order in which their pairs
    // first appeared.
    auto [it, inserted] = index.try_emplace(std::make_pair(n.step, n.reason), groups.size());
    if (inserted) groups.push_back({n.step, n.reason, {}, 0});
    NoticeGroup& group = groups[it->second];
    ++group.count;
    if (!n.detail.empty()) group.details.push_back(n.detail);
  }
  return groups;
}

std::string Diagnostics::Summary(size_t examples) const {
  std::string out;
  for (const NoticeGroup& group : Groups()) {
    out += group.step + ": " + group.reason + " (" + std::to_string(group.count) + ")";
    for (size_t i = 0; i < group.details.size(); ++i) {
      // Stops after `examples` details: with 2 allowed and details a, b, c, the line ends "(3): a,
      // b, ...". With 0 allowed, it ends "(3), ...".
      if (i == examples) {
        out += ", ...";
        break;
      }
      out += (i == 0 ? ": " : ", ") + group.details[i];
    }
    out += "\n";
  }
  return out;
}

}  // namespace tt
