#include "import/import_tables.h"

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"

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
  if (!workspace.Exists(layouts::Origenes().name)) return;
  Table origenes = OpenChecked(workspace, layouts::Origenes().name, {"C_ORIHOR", "X_CATORIHOR"},
                               OpenMode::Shared);
  if (origenes.RecordCount() == 0) return;
  tables.origenes.emplace(std::move(origenes));
  tables.cursos_niveles.emplace(workspace.Open(layouts::CursosNiveles().name, OpenMode::Shared));
  tables.autoriza.emplace(OpenChecked(
      workspace, layouts::Autorizaciones().name,
      {"X_ORIHORACTETP", "X_ACTIVIDAD", "X_CATORIHOR", "X_NIVCONPAGLEG"}, OpenMode::Shared));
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
      workspace.Open(layouts::Soluc().name),
      OpenChecked(workspace, layouts::Grupos().name, {"ABREV", "CLAVE", "CLAVECURSO"}),
      workspace.Open(layouts::Cursos().name),
      OpenChecked(workspace, layouts::Profesores().name, {"ABREV", "X_EMPLEADO", "F_TOMAPOS"}),
      workspace.Open(layouts::Aulas().name),
      OpenChecked(workspace, layouts::AsigNom().name, {"COD", "CODTAREA"}),
      OpenChecked(workspace, layouts::AsigNom2().name, {"COD", "OFERTAMATRI", "MATERIA"}),
      OpenChecked(workspace, layouts::DiasHoras().name,
                  {"DIHO", "MARCO", "DIA", "CODDIHO", "HORADESDE", "HORAHASTA", "MINUTOS"}),
      OpenChecked(workspace, layouts::Asignaciones().name,
                  {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO", "X_NIVCONPAGLEG"}),
      std::nullopt,
      std::nullopt,
      std::nullopt};
  OpenCatalogues(workspace, tables);
  return tables;
}

std::optional<SchoolYearDates> ReadSchoolYearDates(Workspace& workspace) {
  if (!workspace.Exists(layouts::Periodos().name)) return std::nullopt;
  Table periodos = workspace.Open(layouts::Periodos().name, OpenMode::Shared);
  RequireFields(periodos, {"F_INICIO", "F_FIN"});
  SchoolYearDates dates;
  if (periodos.RecordCount() > 0) {
    dates.inicio = periodos.ValueAt(0, "F_INICIO");
    dates.fin = periodos.ValueAt(0, "F_FIN");
  }
  return dates;
}

}  // namespace tt
