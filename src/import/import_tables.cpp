#include "import/import_tables.h"

#include "exchange/error.h"
#include "exchange/path_text.h"

namespace tt {
namespace {

Table OpenChecked(Workspace& workspace, std::string_view name,
                  std::initializer_list<std::string_view> fields,
                  OpenMode mode = OpenMode::Exclusive) {
  Table table = workspace.Open(name, mode);
  RequireFields(table, fields);
  return table;
}

void OpenCatalogues(Workspace& workspace, ImportTables& tables) {
  if (!workspace.Exists("ORIGENES_C")) return;
  Table origenes =
      OpenChecked(workspace, "ORIGENES_C", {"C_ORIHOR", "X_CATORIHOR"}, OpenMode::Shared);
  if (origenes.RecordCount() == 0) return;
  tables.origenes.emplace(std::move(origenes));
  tables.cursos_niveles.emplace(workspace.Open("CUR_NIV_C", OpenMode::Shared));
  tables.autoriza.emplace(OpenChecked(
      workspace, "AUTORIZA_C", {"X_ORIHORACTETP", "X_ACTIVIDAD", "X_CATORIHOR", "X_NIVCONPAGLEG"},
      OpenMode::Shared));
}

}  // namespace

void RequireFields(const Table& table, std::initializer_list<std::string_view> fields) {
  for (std::string_view field : fields) {
    if (!table.HasField(field)) {
      throw RunError("A la tabla " + table.name() + " le falta el campo " + std::string(field) +
                         ", que la importación necesita",
                     {PathText(table.path()), table.name(), -1, std::string(field), {}});
    }
  }
}

ImportTables OpenImportTables(Workspace& workspace) {
  // Braced initialisation runs in order: the tables open in the order listed.
  ImportTables tables{
      workspace.Open("SOLUC"),
      OpenChecked(workspace, "GRUPOST", {"ABREV", "CLAVE", "CLAVECURSO"}),
      workspace.Open("CURSOST"),
      OpenChecked(workspace, "PROFT", {"ABREV", "X_EMPLEADO", "F_TOMAPOS"}),
      workspace.Open("AULAT"),
      OpenChecked(workspace, "ASIGNOMT", {"COD", "CODTAREA"}),
      OpenChecked(workspace, "ASIGNOMT2", {"COD", "OFERTAMATRI", "MATERIA"}),
      OpenChecked(workspace, "DIASHORAST",
                  {"DIHO", "MARCO", "DIA", "CODDIHO", "HORADESDE", "HORAHASTA", "MINUTOS"}),
      OpenChecked(workspace, "ASIGT", {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO", "X_NIVCONPAGLEG"}),
      std::nullopt,
      std::nullopt,
      std::nullopt};
  OpenCatalogues(workspace, tables);
  return tables;
}

std::optional<SchoolYearDates> ReadSchoolYearDates(Workspace& workspace) {
  if (!workspace.Exists("PERIODOS")) return std::nullopt;
  Table periodos = workspace.Open("PERIODOS", OpenMode::Shared);
  RequireFields(periodos, {"F_INICIO", "F_FIN"});
  SchoolYearDates dates;
  if (periodos.RecordCount() > 0) {
    dates.inicio = periodos.ValueAt(0, "F_INICIO");
    dates.fin = periodos.ValueAt(0, "F_FIN");
  }
  return dates;
}

}  // namespace tt
