#include "exchange/diagnostics.h"

namespace tt {

void Diagnostics::Add(std::string step, std::string reason, std::string detail) {
  notices_.push_back({std::move(step), std::move(reason), std::move(detail)});
}

std::string Diagnostics::Summary(size_t examples) const {
  // Keep the order in which groups first appeared.
  std::vector<std::pair<std::string, std::string>> order;
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> groups;
  for (const Notice& n : notices_) {
    auto key = std::make_pair(n.step, n.reason);
    auto [it, inserted] = groups.try_emplace(key);
    if (inserted) order.push_back(key);
    it->second.push_back(n.detail);
  }
  std::string out;
  for (const auto& key : order) {
    const auto& details = groups[key];
    out += key.first + ": " + key.second + " (" + std::to_string(details.size()) + ")";
    size_t shown = 0;
    for (const std::string& d : details) {
      if (d.empty()) continue;
      if (shown == examples) {
        out += ", ...";
        break;
      }
      out += (shown == 0 ? ": " : ", ") + d;
      ++shown;
    }
    out += "\n";
  }
  return out;
}

}  // namespace tt
