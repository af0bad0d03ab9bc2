#include "import/slot_lookup.h"

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {

std::optional<Tramo> SlotLookup::BuscarTramo(const Lesson& lesson) const {
  // The day goes in as the number it is: a day stored as " 1" or "01" in a text
  // field still finds slot "13".
  const std::string diho = std::to_string(lesson.dia) + std::to_string(lesson.hora);
  std::optional<size_t> row = diashoras_->FindFirst("DIHO;MARCO", {diho, lesson.marco});
  if (!row) return std::nullopt;
  Tramo t;
  t.row = *row;
  t.dia = diashoras_->ValueAt(*row, "DIA");
  t.coddiho = diashoras_->ValueAt(*row, "CODDIHO");
  t.horadesde = diashoras_->ValueAt(*row, "HORADESDE");
  t.horahasta = diashoras_->ValueAt(*row, "HORAHASTA");
  t.minutos = diashoras_->ValueAt(*row, "MINUTOS");
  return t;
}

long long SlotLookup::Duration(const Tramo& tramo) const {
  if (IsBlank(tramo.minutos)) return 0;
  std::optional<long long> minutes = WholeNumber(tramo.minutos);
  if (!minutes) {
    throw RunError("La duración de un tramo de DIASHORAST no es un número entero",
                   {PathText(diashoras_->path()), layouts::DiasHoras().name,
                    static_cast<long>(tramo.row + 1), "MINUTOS", Cp1252ToUtf8(tramo.minutos)});
  }
  return *minutes;
}

long long SlotLookup::Start(const std::optional<Tramo>& tramo) const {
  return TimeField(tramo, tramo ? tramo->horadesde : std::string(), "HORADESDE");
}

long long SlotLookup::End(const std::optional<Tramo>& tramo) const {
  return TimeField(tramo, tramo ? tramo->horahasta : std::string(), "HORAHASTA");
}

long long SlotLookup::TimeField(const std::optional<Tramo>& tramo, const std::string& text,
                                const char* field) const {
  std::optional<long long> minutes = MinutesOfTime(text);
  if (!minutes) {
    throw RunError("Una hora de un tramo de DIASHORAST no tiene la forma hh:mm",
                   {PathText(diashoras_->path()), layouts::DiasHoras().name,
                    tramo ? static_cast<long>(tramo->row + 1) : -1, field, Cp1252ToUtf8(text)});
  }
  return *minutes;
}

}  // namespace tt
