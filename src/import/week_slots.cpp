/*
 * Builds the rows of a week's grid from DIASHORAST, keyed by frame and slot number, and lists the
 * rows of a chosen set of frames in time order. The constructor reads every record once; Of only
 * reads the map, and the pointers it returns stay valid while the WeekSlots object lives, because
 * map elements do not move.
 */
#include "import/week_slots.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {

WeekSlots::WeekSlots(const Table& diashoras) {
  // Without HORA the map stays empty, and Of then returns no rows for any frames.
  if (!diashoras.HasField(DIASHORAST::HORA)) return;  // the import itself does without it
  // TEXTOHOR is optional; without it every texto stays empty.
  const bool texto = diashoras.HasField(DIASHORAST::TEXTOHOR);
  for (size_t row = 0; row < diashoras.RecordCount(); ++row) {
    const std::optional<long long> hora = WholeNumber(diashoras.ValueAt(row, DIASHORAST::HORA));
    if (!hora) continue;
    GridSlot slot;
    slot.marco = diashoras.ValueAt(row, DIASHORAST::MARCO);
    slot.hora = *hora;
    slot.desde = AllTrim(diashoras.ValueAt(row, DIASHORAST::HORADESDE));
    slot.hasta = AllTrim(diashoras.ValueAt(row, DIASHORAST::HORAHASTA));
    if (texto) slot.texto = AllTrim(diashoras.ValueAt(row, DIASHORAST::TEXTOHOR));
    const std::optional<long long> start = MinutesOfTime(slot.desde);
    // A slot whose HORADESDE gives no minutes gets -1, so it sorts before every timed slot.
    slot.start = start ? *start : -1;
    // emplace keeps the first row for a frame and number; later rows with the same key are
    // dropped.
    slots_.emplace(std::make_pair(slot.marco, slot.hora), std::move(slot));
  }
}

std::vector<const GridSlot*> WeekSlots::Of(const std::set<std::string>& marcos) const {
  std::vector<const GridSlot*> rows;
  for (const auto& [key, slot] : slots_) {
    if (marcos.count(key.first)) rows.push_back(&slot);
  }
  // Ties in start are broken by frame, then number: frame "1" slot 3 and frame "2" slot 1, both at
  // 08:00 (480), come out in that order.
  std::stable_sort(rows.begin(), rows.end(), [](const GridSlot* a, const GridSlot* b) {
    return std::tie(a->start, a->marco, a->hora) < std::tie(b->start, b->marco, b->hora);
  });
  return rows;
}

}  // namespace tt
