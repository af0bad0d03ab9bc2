/*
 * Finds a lesson's slot row in DIASHORAST and turns its stored texts into numbers. The constructor
 * resolves the field references once, Find fetches the row by DIHO and MARCO and copies its texts
 * into a Slot, and Duration, Start and End read minutes from that Slot. Each of them throws a
 * RunError naming the table, the row counted from 1, the field and the text when a value cannot be
 * read.
 */
#include "import/slot_lookup.h"

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {

// Every field reference is resolved here, once, so a table without one of these fields fails when
// the object is built, not on the first look-up.
SlotLookup::SlotLookup(const Table& diashoras)
    : diashoras_(&diashoras),
      dia_(diashoras.Field(DIASHORAST::DIA)),
      coddiho_(diashoras.Field(DIASHORAST::CODDIHO)),
      horadesde_(diashoras.Field(DIASHORAST::HORADESDE)),
      horahasta_(diashoras.Field(DIASHORAST::HORAHASTA)),
      minutos_(diashoras.Field(DIASHORAST::MINUTOS)) {}

std::optional<Slot> SlotLookup::Find(const Lesson& lesson) const {
  // The day goes in as the number it is: a day stored as " 1" or "01" in a text
  // field still finds slot "13".
  const std::string diho = std::to_string(lesson.dia) + std::to_string(lesson.hora);
  std::optional<size_t> row =
      diashoras_->FindFirst(KeyFields({DIASHORAST::DIHO, DIASHORAST::MARCO}), {diho, lesson.marco});
  // No row for this DIHO and frame gives nullopt; no empty Slot is ever returned.
  if (!row) return std::nullopt;
  Slot t;
  t.row = *row;
  t.dia = diashoras_->ValueAt(*row, dia_);
  t.coddiho = diashoras_->ValueAt(*row, coddiho_);
  t.horadesde = diashoras_->ValueAt(*row, horadesde_);
  t.horahasta = diashoras_->ValueAt(*row, horahasta_);
  t.minutos = diashoras_->ValueAt(*row, minutos_);
  return t;
}

long long SlotLookup::Duration(const Slot& slot) const {
  if (IsBlank(slot.minutos)) return 0;
  std::optional<long long> minutes = WholeNumber(slot.minutos);
  // A value such as "55" passes, while any text that WholeNumber rejects stops the run.
  if (!minutes) {
    throw RunError(
        "La duración de un tramo de DIASHORAST no es un número entero",
        {PathText(diashoras_->path()), layouts::DiasHoras().name, static_cast<long>(slot.row + 1),
         std::string(DIASHORAST::MINUTOS), Cp1252ToUtf8(slot.minutos)});
  }
  return *minutes;
}

long long SlotLookup::Start(const std::optional<Slot>& slot) const {
  return TimeField(slot, slot ? slot->horadesde : std::string(), DIASHORAST::HORADESDE);
}

long long SlotLookup::End(const std::optional<Slot>& slot) const {
  return TimeField(slot, slot ? slot->horahasta : std::string(), DIASHORAST::HORAHASTA);
}

// Shared by Start and End. Without a slot the text is empty, and any message reports row -1
// because there is no row to name.
long long SlotLookup::TimeField(const std::optional<Slot>& slot, const std::string& text,
                                std::string_view field) const {
  std::optional<long long> minutes = MinutesOfTime(text);
  if (!minutes) {
    throw RunError(
        "Una hora de un tramo de DIASHORAST no tiene la forma hh:mm",
        {PathText(diashoras_->path()), layouts::DiasHoras().name,
         slot ? static_cast<long>(slot->row + 1) : -1, std::string(field), Cp1252ToUtf8(text)});
  }
  return *minutes;
}

}  // namespace tt
