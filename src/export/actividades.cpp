#include "export/actividades.h"

#include <string>

#include "exchange/cp1252.h"
#include "exchange/table.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

constexpr const char* kSection = "ACTIVIDADES";
constexpr const char* kTable = "ASIGNOMT";
constexpr size_t kCodeWidth = 10;

// Activities flagged "N" are told apart later by the "#" before their code.
std::string ActivityCode(const Element& record) {
  const std::string key = record.Valor(1);
  return record.Valor(0) == "N" ? "#" + key : key;
}

}  // namespace

void ExportarActividades(ExportContext& ctx, SubjectLists& lists) {
  Table table = ctx.tables.Open(kTable);
  ForEachRecord(ctx, kSection, 2, [&](const Element& record, long number) {
    const std::string code = ActivityCode(record);
    const std::string nombre = record.Valor(2);
    if (code.size() > kCodeWidth) {
      ctx.diagnostics.Add(kSection, "claves de actividad recortadas a 10 caracteres",
                          "registro " + std::to_string(number) + ": " + Cp1252ToUtf8(code));
    }
    table.Append();
    table.SetText("COD", code);
    table.SetText("CODLARGO", Left(nombre, kCodeWidth));
    table.SetText("NOMBRE", nombre);
    table.SetText("CODTAREA", code);
    table.SetBool("ESTAREA", true);
    table.Post();
  });
  ReportRows(ctx, kTable, table.RecordCount());
  table.Close();
  lists = SubjectLists{};
}

}  // namespace tt
