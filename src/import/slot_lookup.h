// The slot look-up: the row of DIASHORAST that holds a lesson's slot, found by the
// slot identifier DIHO (day followed by slot number) and the time frame MARCO.
// The first matching row in stored order wins; the look-up is indexed.
#pragma once

#include <optional>
#include <string>

#include "exchange/table.h"
#include "import/soluc_lessons.h"

namespace tt {

// The found slot; texts as stored in DIASHORAST.
struct Slot {
  size_t row = 0;
  std::string dia, coddiho, horadesde, horahasta, minutos;
};

class SlotLookup {
 public:
  // `diashoras` must stay open while this object is used, and have the fields read
  // below (a RunError otherwise).
  explicit SlotLookup(const Table& diashoras);

  // The slot of a placed lesson: DIHO = its day and HORA in decimal (day 2, slot
  // 10 -> "210"), MARCO = the lesson's frame. nullopt when there is none.
  std::optional<Slot> Find(const Lesson& lesson) const;

  // Length of the slot (MINUTOS); a blank value counts as 0. Throws RunError
  // naming the row when it is not a whole number.
  long long Duration(const Slot& slot) const;
  // Minutes after midnight of the start (HORADESDE) or end (HORAHASTA); 0 without
  // a slot. Throws RunError naming the row when the time is not of the hh:mm form.
  long long Start(const std::optional<Slot>& slot) const;
  long long End(const std::optional<Slot>& slot) const;

 private:
  long long TimeField(const std::optional<Slot>& slot, const std::string& text,
                      std::string_view field) const;
  const Table* diashoras_;
  FieldRef dia_, coddiho_, horadesde_, horahasta_, minutos_;
};

}  // namespace tt
