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

class Diagnostics {
 public:
  void Add(std::string step, std::string reason, std::string detail = {});
  const std::vector<Notice>& notices() const { return notices_; }
  bool empty() const { return notices_.empty(); }
  // Groups notices by step and reason: "MATERIAS: materia no encontrada (3): a, b, c".
  // At most `examples` details are listed per group.
  std::string Summary(size_t examples = 10) const;

 private:
  std::vector<Notice> notices_;
};

}  // namespace tt
