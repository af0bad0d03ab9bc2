#include "export/empleados.h"

#include <limits>
#include <string>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "export/abbreviation_list.h"

namespace tt {
namespace {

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

}  // namespace

void ExportarEmpleados(ExportContext& ctx) {
  Table proft = ctx.tables.Create(layouts::Profesores());
  AbbreviationList given;
  size_t rows = 0;
  ForEachRecord(ctx, "EMPLEADOS", 2, [&](const Element& record, long) {
    const std::string key = record.Valor(0);
    const std::string first = record.Valor(3);
    const std::string second = record.Valor(4);
    const std::string third = record.Valor(5);
    const std::string initials = Initials(first, second, third);
    if (initials.empty()) {
      ctx.diagnostics.Add("EMPLEADOS", "empleado sin nombre", Cp1252ToUtf8(key));
    }
    const std::string abbreviation = Abbreviation(given, initials);
    given.Add(abbreviation);

    proft.Append();
    proft.SetText("ABREV", abbreviation);
    proft.SetText("NOMBRE", first + " " + second + " " + third);
    proft.SetText("X_EMPLEADO", key);
    proft.SetText("F_TOMAPOS", record.Valor(1));
    proft.SetText("DEPART", record.Valor(2));
    proft.Post();
    ++rows;
  });
  proft.Close();
  ReportRows(ctx, "PROFT", rows);
}

}  // namespace tt
