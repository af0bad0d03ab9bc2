// The rows of a week's grid: the slots of DIASHORAST, one per time frame and slot
// number (every day of the week has the same slots), with their times.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/table.h"

namespace tt {

struct GridSlot {
  std::string marco;  // MARCO as stored, as a lesson's frame is compared with it
  long long hora = 0;
  long long start = -1;             // minutes after midnight of HORADESDE; -1 when not hh:mm
  std::string desde, hasta, texto;  // HORADESDE, HORAHASTA, TEXTOHOR (Windows-1252)
};

class WeekSlots {
 public:
  // Reads DIASHORAST once; rows whose HORA is not a whole number are left out.
  explicit WeekSlots(const Table& diashoras);

  // The slots of the frames in `marcos`, by start, then frame and number.
  std::vector<const GridSlot*> Of(const std::set<std::string>& marcos) const;

 private:
  std::map<std::pair<std::string, long long>, GridSlot> slots_;
};

}  // namespace tt
