#include "export/export_steps.h"

#include <string>

#include "exchange/table_layouts.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

// Records shorter than this are passed over in every catalogue.
constexpr size_t kMinDatos = 2;

// Copies a catalogue section into a new table, position by field. Integer fields
// need a decimal integer.
void CopyCatalogue(ExportContext& ctx, const seneca::Catalogo& catalogue) {
  const TableLayout& layout = catalogue.table();
  const std::string_view section = catalogue.section;
  Table table = ctx.tables.Create(layout);
  ForEachRecord(ctx, section, kMinDatos, [&](const Element& record, long number) {
    const std::vector<std::string> values = catalogue.Read(record);
    table.Append();
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const FieldSpec& field = layout.fields[i];
      const std::string& value = values[i];
      if (field.type == FieldType::Integer) {
        const std::string where = field.name + " (dato " + std::to_string(i) + ")";
        table.SetInteger(field.name, ParseInteger(ctx.seneca, value, section, number, where));
      } else {
        table.SetText(field.name, value);
      }
    }
    table.Post();
  });
  ReportRows(ctx, layout.name, table.RecordCount());
  table.Close();
}

}  // namespace

void ExportarCatalogos(ExportContext& ctx) {
  // Without hour origins the import works without catalogues, and it takes the
  // presence of ORIGENES_C as the sign that they exist: remove it, and leave the
  // other three as they were.
  if (ctx.seneca.Records(seneca::kOrigenes.section).empty()) {
    ctx.tables.Remove(seneca::kOrigenes.table().name);
    ctx.diagnostics.Add(seneca::kOrigenes.section,
                        "el documento no tiene orígenes de horas: no se escriben catálogos");
    return;
  }
  for (const seneca::Catalogo& catalogue :
       {seneca::kOrigenes, seneca::kNiveles, seneca::kCursosNiveles, seneca::kAutorizaciones}) {
    CopyCatalogue(ctx, catalogue);
  }
}

}  // namespace tt
