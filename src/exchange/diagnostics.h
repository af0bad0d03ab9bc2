// Non-fatal notes of a run: records passed over and why, rows written per step.
// The core only collects them; front ends show them as a summary.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tt {

struct Notice {
  std::string step;    // the step or section that noticed it, e.g. "MATERIAS"
  std::string reason;  // what kind of thing was passed over (UTF-8, Spanish)
  std::string detail;  // which one: a key, a name, a record number (UTF-8)
};

// All notices of one step and reason, details in the order they were added.
struct NoticeGroup {
  std::string step;
  std::string reason;
  std::vector<std::string> details;  // empty details left out
  size_t count = 0;                  // notices in the group, empty details included
};

class Diagnostics {
 public:
  void Add(std::string step, std::string reason, std::string detail = {});
  const std::vector<Notice>& notices() const { return notices_; }
  bool empty() const { return notices_.empty(); }
  // Notices grouped by step and reason, groups in the order they first appeared.
  std::vector<NoticeGroup> Groups() const;
  // Groups notices by step and reason: "MATERIAS: materia no encontrada (3): a, b, c".
  // At most `examples` details are listed per group.
  std::string Summary(size_t examples = 10) const;

 private:
  std::vector<Notice> notices_;
};

}  // namespace tt
