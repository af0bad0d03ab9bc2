#include "export/export_steps.h"

#include <limits>
#include <string>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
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

}  // namespace

void ExportarEmpleados(ExportContext& ctx) {
  Table proft = ctx.tables.Create(layouts::Profesores());
  AbbreviationList given;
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
    proft.SetText("ABREV", abbreviation);
    proft.SetText("NOMBRE", empleado.name1 + " " + empleado.name2 + " " + empleado.name3);
    proft.SetText("X_EMPLEADO", empleado.key);
    proft.SetText("F_TOMAPOS", empleado.taken_up);
    proft.SetText("DEPART", empleado.department);
    proft.Post();
    ++rows;
  });
  proft.Close();
  ReportRows(ctx, layouts::Profesores().name, rows);
}

}  // namespace tt
