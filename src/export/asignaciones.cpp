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
    codes.emplace(NameKey(asignom.ValueAt(row, ASIGNOMT::NOMBRE)),
                  asignom.ValueAt(row, ASIGNOMT::COD));
  }
  return codes;
}

// The fields of ASIGT and GRUPOST, found once for every row.
struct Fields {
  Fields(const Table& asigt, const Table& grupos)
      : casig(asigt.Field(ASIGT::CASIG)),
        cgrup(asigt.Field(ASIGT::CGRUP)),
        nivel(asigt.Field(ASIGT::NIVEL)),
        curso(asigt.Field(ASIGT::CURSO)),
        grupo(asigt.Field(ASIGT::GRUPO)),
        horas(asigt.Field(ASIGT::HORAS)),
        sesiones(asigt.Field(ASIGT::SESIONES)),
        clave(asigt.Field(ASIGT::CLAVE)),
        clavecurso(asigt.Field(ASIGT::CLAVECURSO)),
        clavegrupo(asigt.Field(ASIGT::CLAVEGRUPO)),
        ctarea(asigt.Field(ASIGT::CTAREA)),
        group_abrev(grupos.Field(GRUPOST::ABREV)),
        group_nivel(grupos.Field(GRUPOST::NIVEL)),
        group_curso(grupos.Field(GRUPOST::CURSO)),
        group_grupo(grupos.Field(GRUPOST::GRUPO)),
        group_clave(grupos.Field(GRUPOST::CLAVE)) {}
  FieldRef casig, cgrup, nivel, curso, grupo, horas, sesiones, clave, clavecurso, clavegrupo,
      ctarea;
  FieldRef group_abrev, group_nivel, group_curso, group_grupo, group_clave;
};

void AppendAssignment(Table& asigt, const Table& grupos, const Fields& f, size_t group,
                      const Materia& subject, const std::string& code) {
  asigt.Append();
  asigt.SetText(f.casig, code);
  asigt.SetText(f.cgrup, grupos.ValueAt(group, f.group_abrev));
  asigt.SetText(f.nivel, grupos.ValueAt(group, f.group_nivel));
  asigt.SetText(f.curso, grupos.ValueAt(group, f.group_curso));
  asigt.SetText(f.grupo, grupos.ValueAt(group, f.group_grupo));
  asigt.SetFloat(f.horas, kHours);
  asigt.SetText(f.sesiones, std::string(kHours, '1'));
  asigt.SetText(f.clave, subject.key);
  asigt.SetText(f.clavecurso, subject.offer);
  asigt.SetText(f.clavegrupo, grupos.ValueAt(group, f.group_clave));
  asigt.SetText(f.ctarea, "1");
  asigt.Post();
}

}  // namespace

void ExportarAsignaciones(ExportContext& ctx) {
  Table asigt = ctx.tables.Create(layouts::Asignaciones());
  Table grupos = ctx.tables.Open(layouts::Grupos().name);
  Table asignom = ctx.tables.Open(layouts::AsigNom().name);
  const std::unordered_map<std::string, std::string> codes = CodesByName(asignom);
  const Fields fields(asigt, grupos);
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
    const RowList& groups = grupos.RowsWhere(GRUPOST::CLAVECURSO, {subject.offer});
    if (groups.empty()) {
      ctx.diagnostics.Add(
          Materia::kSection, "oferta sin grupos",
          "oferta " + Cp1252ToUtf8(subject.offer) + ": " + Cp1252ToUtf8(subject.name));
    }
    for (size_t group : groups) {
      AppendAssignment(asigt, grupos, fields, group, subject, code->second);
      ++rows;
    }
  }
  asigt.Close();
  grupos.Close();
  asignom.Close();
  ReportRows(ctx, layouts::Asignaciones().name, rows);
}

}  // namespace tt
