#include "export/export_steps.h"

#include "exchange/table_layouts.h"
#include "export/record_layouts.h"

namespace tt {

using seneca::Dependencia;

void ExportarDependencias(ExportContext& ctx) {
  Table aulat = ctx.tables.Create(layouts::Aulas());
  size_t rows = 0;
  ForEachRecord(ctx, Dependencia::kSection, 2, [&](const Element& record, long) {
    const Dependencia dependencia = Dependencia::Read(record);
    aulat.Append();
    // Both fields are 10 wide, so they hold the same first 10 characters of the key.
    aulat.SetText(AULAT::ABREV, dependencia.key);
    aulat.SetText(AULAT::NOMBRE, dependencia.name);
    aulat.SetText(AULAT::DEPCENTRO, dependencia.key);
    aulat.Post();
    ++rows;
  });
  aulat.Close();
  ReportRows(ctx, layouts::Aulas().name, rows);
}

}  // namespace tt
