#include "export/dependencias.h"

#include "exchange/table_layouts.h"

namespace tt {

void ExportarDependencias(ExportContext& ctx) {
  Table aulat = ctx.tables.Create(layouts::Aulas());
  size_t rows = 0;
  ForEachRecord(ctx, "DEPENDENCIAS", 2, [&](const Element& record, long) {
    const std::string key = record.Valor(0);
    aulat.Append();
    // Both fields are 10 wide, so they hold the same first 10 characters of the key.
    aulat.SetText("ABREV", key);
    aulat.SetText("NOMBRE", record.Valor(1));
    aulat.SetText("DEPCENTRO", key);
    aulat.Post();
    ++rows;
  });
  aulat.Close();
  ReportRows(ctx, "AULAT", rows);
}

}  // namespace tt
