#include "export/catalogos.h"

#include <string>

#include "exchange/table_layouts.h"

namespace tt {
namespace {

constexpr const char* kOrigenes = "ORIGENES";
// Records shorter than this are passed over in every catalogue.
constexpr size_t kMinDatos = 2;

// Copies a catalogue section into a new table: the dato at position i fills the
// i-th field of the layout. Integer fields need a decimal integer.
void CopyCatalogue(ExportContext& ctx, std::string_view section, const TableLayout& layout) {
  Table table = ctx.tables.Create(layout);
  ForEachRecord(ctx, section, kMinDatos, [&](const Element& record, long number) {
    table.Append();
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const FieldSpec& field = layout.fields[i];
      const std::string value = record.Valor(i);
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
  if (ctx.seneca.Records(kOrigenes).empty()) {
    ctx.tables.Remove(layouts::Origenes().name);
    ctx.diagnostics.Add(kOrigenes,
                        "el documento no tiene orígenes de horas: no se escriben catálogos");
    return;
  }
  CopyCatalogue(ctx, kOrigenes, layouts::Origenes());
  CopyCatalogue(ctx, "NIVELES", layouts::Niveles());
  CopyCatalogue(ctx, "CURSOS_NIVELES", layouts::CursosNiveles());
  CopyCatalogue(ctx, "AUTORIZACIONES", layouts::Autorizaciones());
}

}  // namespace tt
