#include "export/export_steps.h"

#include <optional>
#include <string>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/export_checks.h"
#include "export/frame_choice.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Jornada;
using seneca::Tramo;

constexpr int kDaysPerWeek = 7;
constexpr size_t kTwoFramesWidth = 2 * kFrameKeyWidth;
constexpr long long kMidnight = 24 * 60;
// The import reads times as HH:MM, so hours must keep to two digits.
constexpr long long kMaxMinutes = 100 * 60 - 1;

// MarcoPrimero and MarcoSegundo; the second is empty when one frame was chosen,
// and then matches no slot.
struct ChosenFrames {
  std::string primero;
  std::string segundo;
};

struct Slot {
  std::string codigo;
  std::string descripcion;
  std::string marco;
  long long desde = 0;
  long long hasta = 0;
};

// A frame key as the slots step compares and stores it: trimmed, its first 10
// characters, trimmed again so a blank at the cut cannot spoil the comparison.
std::string FrameKey(std::string_view value) {
  return AllTrim(Left(AllTrim(value), kFrameKeyWidth));
}

// Nullopt when the person abandoned the export in the dialog.
std::optional<ChosenFrames> ChooseFrames(ExportContext& ctx) {
  RequireTimeFrames(ctx.seneca);
  const std::vector<Element> records = ctx.seneca.Records(Jornada::kSection);
  // One frame is taken as it stands: read through Seleccion, a 20-character key
  // would pass for two frames.
  if (records.size() == 1) return ChosenFrames{FrameKey(Jornada::Read(records.front()).key), {}};
  const std::optional<std::string> choice = ChooseTimeFrames(ctx);
  if (!choice) return std::nullopt;
  const std::string& seleccion = *choice;
  ChosenFrames chosen{FrameKey(seleccion.substr(0, kFrameKeyWidth)), {}};
  if (seleccion.size() == kTwoFramesWidth)
    chosen.segundo = FrameKey(seleccion.substr(kFrameKeyWidth));
  if (!chosen.segundo.empty() && chosen.segundo == chosen.primero) {
    ctx.diagnostics.Add(layouts::DiasHoras().name,
                        "Marcos Horarios iguales en sus 10 primeros caracteres",
                        Cp1252ToUtf8(chosen.primero));
    chosen.segundo.clear();
  }
  return chosen;
}

// Minutes after midnight. A value shorter than four characters is read with a
// "0" in front, so the empty value is 0.
long long Minutes(const ExportContext& ctx, const std::string& value, long record,
                  std::string_view field) {
  const std::string text = value.size() < 4 ? "0" + value : value;
  long long minutes = 0;
  try {
    minutes = ParseInteger(ctx.seneca, text, Tramo::kSection, record, field);
  } catch (const RunError& e) {
    ErrorContext where = e.context();
    where.value = Cp1252ToUtf8(value);
    throw RunError(e.message(), where);
  }
  if (minutes < 0 || minutes > kMaxMinutes) {
    throw RunError("Hora fuera de rango: se esperaban minutos desde medianoche, de 0 a 5999",
                   {PathText(ctx.seneca.file()), Tramo::kSection, record, std::string(field),
                    Cp1252ToUtf8(value)});
  }
  return minutes;
}

// The slots of the chosen frames, in document order. A record too short to name
// its frame is passed over.
std::vector<Slot> ReadSlots(ExportContext& ctx, const ChosenFrames& chosen) {
  std::vector<Slot> slots;
  long number = 0;
  for (const Element& record : ctx.seneca.Records(Tramo::kSection)) {
    ++number;
    if (record.DatoCount() < Tramo::kDatosWithFrame) {
      ctx.diagnostics.Add(Tramo::kSection,
                          "tramos sin Marco Horario (menos de " +
                              std::to_string(Tramo::kDatosWithFrame) + " datos)",
                          "registro " + std::to_string(number));
      continue;
    }
    const Tramo tramo = Tramo::Read(record);
    std::string marco = FrameKey(tramo.frame);
    if (marco != chosen.primero && (chosen.segundo.empty() || marco != chosen.segundo)) continue;
    slots.push_back({tramo.key, tramo.description, std::move(marco),
                     Minutes(ctx, tramo.start, number, DatoLabel(Tramo::kStart, "inicio")),
                     Minutes(ctx, tramo.end, number, DatoLabel(Tramo::kEnd, "fin"))});
  }
  return slots;
}

std::string TwoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// 480 -> 08:00, 1440 -> 24:00.
std::string TimeText(long long minutes) {
  return TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60);
}

void WriteSlots(Table& table, const std::vector<Slot>& slots, const ChosenFrames& chosen) {
  for (int dia = 1; dia <= kDaysPerWeek; ++dia) {
    int primero = 0;
    int segundo = 0;
    for (const Slot& slot : slots) {
      const int hora = slot.marco == chosen.primero ? ++primero : ++segundo;
      table.Append();
      table.SetText(DIASHORAST::DIHO, std::to_string(dia) + std::to_string(hora));
      table.SetText(DIASHORAST::CODDIHO, slot.codigo);
      table.SetText(DIASHORAST::DIA, std::to_string(dia));
      table.SetText(DIASHORAST::HORA, std::to_string(hora));
      table.SetText(DIASHORAST::TEXTOHOR, slot.descripcion);
      table.SetText(DIASHORAST::HORADESDE, TimeText(slot.desde));
      table.SetText(DIASHORAST::HORAHASTA, TimeText(slot.hasta));
      table.SetText(DIASHORAST::MINUTOS, std::to_string(slot.hasta - slot.desde));
      table.SetText(DIASHORAST::MARCOXML, slot.marco);
      table.Post();
    }
  }
}

// Start of the frame's first slot, which is its first on day 1; `missing` when
// the frame has none.
long long FirstStart(const std::vector<Slot>& slots, const std::string& marco, long long missing) {
  if (marco.empty()) return missing;
  for (const Slot& slot : slots)
    if (slot.marco == marco) return slot.desde;
  return missing;
}

// The frame that starts earlier on day 1 is "0"; a tie goes to the first chosen.
void NumberFrames(Table& table, const std::vector<Slot>& slots, const ChosenFrames& chosen) {
  const bool primero_antes =
      FirstStart(slots, chosen.primero, 0) <= FirstStart(slots, chosen.segundo, kMidnight);
  const std::string numero_primero = primero_antes ? "0" : "1";
  const std::string numero_segundo = primero_antes ? "1" : "0";
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string marco = table.AsText(DIASHORAST::MARCOXML);
    table.Edit();
    table.SetText(DIASHORAST::MARCO, marco == chosen.primero ? numero_primero : numero_segundo);
    table.Post();
  }
}

}  // namespace

StepEnd ExportarTramos(ExportContext& ctx) {
  const std::optional<ChosenFrames> chosen = ChooseFrames(ctx);
  if (!chosen) return StepEnd::Abandoned;
  const std::vector<Slot> slots = ReadSlots(ctx, *chosen);
  Table table = ctx.tables.Create(layouts::DiasHoras());
  WriteSlots(table, slots, *chosen);
  NumberFrames(table, slots, *chosen);
  ReportRows(ctx, layouts::DiasHoras().name, table.RecordCount());
  table.Close();
  return StepEnd::Continue;
}

}  // namespace tt
