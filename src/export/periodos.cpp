#include "export/periodos.h"

#include <string>
#include <vector>

#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

constexpr const char* kTable = "PERIODOS";

struct SchoolYear {
  std::string anno;
  std::string inicio;
  std::string fin;
};

// The first two sections carry the year and its dates as their own datos, whatever
// their names. Each one that has them gives a row; the row of the first is stored
// as soon as the second is started, so later dates reach only the last row.
bool AppendSectionRows(const Document& seneca, Table& table, SchoolYear& year) {
  const std::vector<Element> sections = seneca.Sections();
  bool appended = false;
  for (size_t i = 0; i < 2 && i < sections.size(); ++i) {
    const Element& section = sections[i];
    if (section.DatoCount() <= 1) continue;
    year = {section.Valor(0), section.Valor(1), section.Valor(2)};
    table.Append();
    table.SetText("CURSOANNO", year.anno);
    table.SetText("F_INICIO", year.inicio);
    table.SetText("F_FIN", year.fin);
    appended = true;
  }
  return appended;
}

// Without both dates the year takes those of the first time frame (positions 2
// and 3 of the first JORNADAS_ESCOLARES record); both are replaced.
void TakeFrameDates(const Document& seneca, SchoolYear& year) {
  if (!IsBlank(year.inicio) && !IsBlank(year.fin)) return;
  const std::vector<Element> frames = seneca.Records("JORNADAS_ESCOLARES");
  if (frames.empty() || frames.front().DatoCount() <= 1) return;
  year.inicio = frames.front().Valor(2);
  year.fin = frames.front().Valor(3);
}

}  // namespace

void ExportarPeriodos(ExportContext& ctx) {
  Table table = ctx.tables.Create(layouts::Periodos());
  SchoolYear year;
  const bool appended = AppendSectionRows(ctx.seneca, table, year);
  TakeFrameDates(ctx.seneca, year);
  if (!appended) {
    // No section gave the year. The import needs the dates of a first row, so the
    // frame's dates, when there are any, still make one; either way it is noted.
    ctx.diagnostics.Add(kTable, "el documento no indica el año académico",
                        "ninguna de las dos primeras secciones tiene datos propios");
    if (IsBlank(year.inicio) && IsBlank(year.fin)) {
      ReportRows(ctx, kTable, table.RecordCount());
      table.Close();
      return;
    }
    table.Append();
  }
  table.SetText("F_INICIO", year.inicio);
  table.SetText("F_FIN", year.fin);
  table.Post();
  ReportRows(ctx, kTable, table.RecordCount());
  table.Close();
}

}  // namespace tt
