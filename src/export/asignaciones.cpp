#include "export/export_steps.h"

#include <string>
#include <unordered_map>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

// Every assignment starts with the same weekly time, in one-hour sessions.
constexpr int kWeeklyMinutes = 240;
constexpr int kHours = kWeeklyMinutes / 60;

using seneca::Materia;

// Names compare with the letters a-z upper-cased (accented letters keep their
// case), trimmed, and over the 80 characters a subject name keeps in ASIGNOMT.
std::string NameKey(std::string_view name) { return AllTrim(UpperAscii(name)); }

// Subject name -> COD of the first ASIGNOMT row, in stored order, with that name.
std::unordered_map<std::string, std::string> CodesByName(const Table& asignom) {
  std::unordered_map<std::string, std::string> codes;
  for (size_t row = 0; row < asignom.RecordCount(); ++row) {
    codes.emplace(NameKey(asignom.ValueAt(row, "NOMBRE")), asignom.ValueAt(row, "COD"));
  }
  return codes;
}

void AppendAssignment(Table& asigt, const Table& grupos, size_t group, const Materia& subject,
                      const std::string& code) {
  asigt.Append();
  asigt.SetText("CASIG", code);
  asigt.SetText("CGRUP", grupos.ValueAt(group, "ABREV"));
  asigt.SetText("NIVEL", grupos.ValueAt(group, "NIVEL"));
  asigt.SetText("CURSO", grupos.ValueAt(group, "CURSO"));
  asigt.SetText("GRUPO", grupos.ValueAt(group, "GRUPO"));
  asigt.SetFloat("HORAS", kHours);
  asigt.SetText("SESIONES", std::string(kHours, '1'));
  asigt.SetText("CLAVE", subject.key);
  asigt.SetText("CLAVECURSO", subject.offer);
  asigt.SetText("CLAVEGRUPO", grupos.ValueAt(group, "CLAVE"));
  asigt.SetText("CTAREA", "1");
  asigt.Post();
}

}  // namespace

void ExportarAsignaciones(ExportContext& ctx) {
  Table asigt = ctx.tables.Create(layouts::Asignaciones());
  Table grupos = ctx.tables.Open(layouts::Grupos().name);
  Table asignom = ctx.tables.Open(layouts::AsigNom().name);
  const std::unordered_map<std::string, std::string> codes = CodesByName(asignom);
  size_t rows = 0;
  long number = 0;
  // The subjects step walks the same records and has already noted those with
  // fewer than two datos; they are passed over here without a second note.
  for (const Element& record : ctx.seneca.Records(Materia::kSection)) {
    ++number;
    if (record.DatoCount() < 2) continue;
    if (record.DatoCount() < Materia::kDatosWithKeyAndName) {
      // Key or name is missing: rows without a subject key could not go back.
      ctx.diagnostics.Add(Materia::kSection, "materia sin clave o sin nombre",
                          "registro " + std::to_string(number));
      continue;
    }
    // Unlike the subjects step, the first position wins when both look alike.
    const Materia subject = Materia::Read(record, Materia::Tie::FirstWins);
    auto code = codes.find(NameKey(Left(subject.name, 80)));
    if (code == codes.end()) {
      ctx.diagnostics.Add(Materia::kSection, "materia no encontrada en ASIGNOMT",
                          Cp1252ToUtf8(subject.name));
      continue;
    }
    const std::vector<size_t>& groups = grupos.RowsWhere("CLAVECURSO", {subject.offer});
    if (groups.empty()) {
      ctx.diagnostics.Add(
          Materia::kSection, "oferta sin grupos",
          "oferta " + Cp1252ToUtf8(subject.offer) + ": " + Cp1252ToUtf8(subject.name));
    }
    for (size_t group : groups) {
      AppendAssignment(asigt, grupos, group, subject, code->second);
      ++rows;
    }
  }
  asigt.Close();
  grupos.Close();
  asignom.Close();
  ReportRows(ctx, layouts::Asignaciones().name, rows);
}

}  // namespace tt
