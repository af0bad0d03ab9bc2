#include "export/export_steps.h"

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/abbreviation_list.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Empleado;

std::string Initials(const std::string& a, const std::string& b, const std::string& c) {
  std::string initials;
  for (const std::string* part : {&a, &b, &c}) {
    if (!part->empty()) initials += part->front();
  }
  return initials;
}

// The initials themselves when free, else the initials followed by 1, 2, 3 ...
// A person without any name part would otherwise get an empty abbreviation, which
// cannot name a teacher in a timetable: such a one is numbered from 1 at once.
std::string Abbreviation(AbbreviationList& given, const std::string& initials) {
  if (!initials.empty() && !given.Contains(initials)) return initials;
  return *given.FirstFree(initials, 1, std::numeric_limits<size_t>::max(),
                          [](size_t k) { return std::to_string(k); });
}

// One employee listed twice gives two teachers, and the import two teacher groups
// of the same X_EMPLEADO: Séneca then takes the second timetable for the person,
// the one that holds no sessions. Said with the abbreviations each got.
void NoteRepeatedKeys(ExportContext& ctx,
                      const std::vector<std::pair<std::string, std::string>>& given) {
  std::map<std::string, std::vector<std::string>> by_key;
  std::vector<std::string> order;
  for (const auto& [key, abbreviation] : given) {
    if (IsBlank(key)) continue;
    std::vector<std::string>& list = by_key[key];
    if (list.empty()) order.push_back(key);
    list.push_back(abbreviation);
  }
  for (const std::string& key : order) {
    const std::vector<std::string>& list = by_key[key];
    if (list.size() < 2) continue;
    std::string detail = Cp1252ToUtf8(key) + ":";
    for (size_t i = 0; i < list.size(); ++i)
      detail += (i == 0 ? " " : i + 1 == list.size() ? " y " : ", ") + Cp1252ToUtf8(list[i]);
    ctx.diagnostics.Add(Empleado::kSection,
                        "empleado repetido (X_EMPLEADO): Séneca recibirá dos horarios de la misma "
                        "persona y el que no tiene sesiones puede sustituir al otro",
                        detail);
  }
}

}  // namespace

void ExportarEmpleados(ExportContext& ctx) {
  Table proft = ctx.tables.Create(layouts::Profesores());
  AbbreviationList given;
  std::vector<std::pair<std::string, std::string>> keys;  // X_EMPLEADO and ABREV of each row
  size_t rows = 0;
  ForEachRecord(ctx, Empleado::kSection, 2, [&](const Element& record, long) {
    const Empleado empleado = Empleado::Read(record);
    const std::string initials = Initials(empleado.name1, empleado.name2, empleado.name3);
    if (initials.empty()) {
      ctx.diagnostics.Add(Empleado::kSection, "empleado sin nombre", Cp1252ToUtf8(empleado.key));
    }
    const std::string abbreviation = Abbreviation(given, initials);
    given.Add(abbreviation);

    proft.Append();
    proft.SetText(PROFT::ABREV, abbreviation);
    proft.SetText(PROFT::NOMBRE, empleado.name1 + " " + empleado.name2 + " " + empleado.name3);
    proft.SetText(PROFT::X_EMPLEADO, empleado.key);
    proft.SetText(PROFT::F_TOMAPOS, empleado.taken_up);
    proft.SetText(PROFT::DEPART, empleado.department);
    proft.Post();
    keys.emplace_back(empleado.key, abbreviation);
    ++rows;
  });
  proft.Close();
  NoteRepeatedKeys(ctx, keys);
  ReportRows(ctx, layouts::Profesores().name, rows);
}

}  // namespace tt
