/*
 * Walks the activity records, with 2 as ForEachRecord's minimum of datos, and appends one ASIGNOMT
 * row for each, marked as a task. Its code and task code are the activity key, with "#" in front
 * when the activity is flagged not regular. Codes over ten characters are noted in the
 * diagnostics; the row count is reported at the end and the subject lists are reset.
 */
#include "export/export_steps.h"

#include <string>

#include "exchange/cp1252.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Actividad;

constexpr size_t kCodeWidth = 10;

// Activities flagged "N" are told apart later by the "#" before their code.
std::string ActivityCode(const Actividad& actividad) {
  return actividad.flag == Actividad::kNotRegular ? "#" + actividad.key : actividad.key;
}

}  // namespace

void ExportarActividades(ExportContext& ctx, SubjectLists& lists) {
  Table table = ctx.tables.Open(layouts::AsigNom().name);
  ForEachRecord(ctx, Actividad::kSection, 2, [&](const Element& record, long number) {
    const Actividad actividad = Actividad::Read(record);
    const std::string code = ActivityCode(actividad);
    const std::string& nombre = actividad.name;
    // Measured after the "#" is added, so a flagged ten-character key, eleven with the mark, is
    // noted too.
    if (code.size() > kCodeWidth) {
      ctx.diagnostics.Add(Actividad::kSection, "claves de actividad recortadas a 10 caracteres",
                          "registro " + std::to_string(number) + ": " + Cp1252ToUtf8(code));
    }
    table.Append();
    table.SetText(ASIGNOMT::COD, code);
    table.SetText(ASIGNOMT::CODLARGO, Left(nombre, kCodeWidth));
    table.SetText(ASIGNOMT::NOMBRE, nombre);
    table.SetText(ASIGNOMT::CODTAREA, code);
    table.SetBool(ASIGNOMT::ESTAREA, true);
    table.Post();
  });
  ReportRows(ctx, layouts::AsigNom().name, table.RecordCount());
  table.Close();
  lists = SubjectLists{};
}

}  // namespace tt
