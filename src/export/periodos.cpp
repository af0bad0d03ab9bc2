#include "export/export_steps.h"

#include <string>
#include <vector>

#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::AnnoAcademico;
using seneca::Jornada;

// The first two sections carry the year and its dates as their own datos, whatever
// their names. Each one that has them gives a row; the row of the first is stored
// as soon as the second is started, so later dates reach only the last row.
bool AppendSectionRows(const Document& seneca, Table& table, AnnoAcademico& year) {
  const std::vector<Element> sections = seneca.Sections();
  bool appended = false;
  for (size_t i = 0; i < AnnoAcademico::kSectionsLookedAt && i < sections.size(); ++i) {
    const Element& section = sections[i];
    if (section.DatoCount() <= 1) continue;
    year = AnnoAcademico::Read(section);
    table.Append();
    table.SetText(PERIODOS::CURSOANNO, year.year);
    table.SetText(PERIODOS::F_INICIO, year.start);
    table.SetText(PERIODOS::F_FIN, year.end);
    appended = true;
  }
  return appended;
}

// Without both dates the year takes those of the first time frame; both are
// replaced.
void TakeFrameDates(const Document& seneca, AnnoAcademico& year) {
  if (!IsBlank(year.start) && !IsBlank(year.end)) return;
  const std::vector<Element> frames = seneca.Records(Jornada::kSection);
  if (frames.empty() || frames.front().DatoCount() <= 1) return;
  const Jornada first = Jornada::Read(frames.front());
  year.start = first.start;
  year.end = first.end;
}

}  // namespace

void ExportarPeriodos(ExportContext& ctx) {
  Table table = ctx.tables.Create(layouts::Periodos());
  AnnoAcademico year;
  const bool appended = AppendSectionRows(ctx.seneca, table, year);
  TakeFrameDates(ctx.seneca, year);
  if (!appended) {
    // No section gave the year. The import needs the dates of a first row, so the
    // frame's dates, when there are any, still make one; either way it is noted.
    ctx.diagnostics.Add(layouts::Periodos().name, "el documento no indica el año académico",
                        "ninguna de las dos primeras secciones tiene datos propios");
    if (IsBlank(year.start) && IsBlank(year.end)) {
      ReportRows(ctx, layouts::Periodos().name, table.RecordCount());
      table.Close();
      return;
    }
    table.Append();
  }
  table.SetText(PERIODOS::F_INICIO, year.start);
  table.SetText(PERIODOS::F_FIN, year.end);
  table.Post();
  ReportRows(ctx, layouts::Periodos().name, table.RecordCount());
  table.Close();
}

}  // namespace tt
