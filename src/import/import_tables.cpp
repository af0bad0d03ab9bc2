/*
 * Opens the working tables the import reads and checks that each has the fields the import uses.
 * The hour-origin catalogues are opened only when they are present. OpenImportTables first builds
 * the main tables with the three catalogue slots empty, then OpenCatalogues fills those slots.
 * ReadSchoolYearDates is separate: a missing PERIODOS gives no dates, and the run stops on that.
 */
#include "import/import_tables.h"

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"

namespace tt {
namespace {

// Main tables open Exclusive by default. The catalogues and PERIODOS pass Shared.
Table OpenChecked(Workspace& workspace, std::string_view name,
                  std::initializer_list<std::string_view> fields,
                  OpenMode mode = OpenMode::Exclusive) {
  Table table = workspace.Open(name, mode);
  RequireFields(table, fields);
  return table;
}

void OpenCatalogues(Workspace& workspace, ImportTables& tables) {
  // Without ORIGENES_C, all three catalogue slots stay nullopt.
  if (!workspace.Exists(layouts::Origenes().name)) return;
  Table origenes = OpenChecked(workspace, layouts::Origenes().name,
                               {ORIGENES_C::C_ORIHOR, ORIGENES_C::X_CATORIHOR}, OpenMode::Shared);
  // An empty ORIGENES_C is treated like a missing one: CURSOS_NIVELES and AUTORIZA_C are not
  // opened either.
  if (origenes.RecordCount() == 0) return;
  tables.origenes.emplace(std::move(origenes));
  // CURSOS_NIVELES is opened without any field check.
  tables.cursos_niveles.emplace(workspace.Open(layouts::CursosNiveles().name, OpenMode::Shared));
  tables.autoriza.emplace(OpenChecked(workspace, layouts::Autorizaciones().name,
                                      {AUTORIZA_C::X_ORIHORACTETP, AUTORIZA_C::X_ACTIVIDAD,
                                       AUTORIZA_C::X_CATORIHOR, AUTORIZA_C::X_NIVCONPAGLEG},
                                      OpenMode::Shared));
}

}  // namespace

void RequireFields(const Table& table, std::initializer_list<std::string_view> fields) {
  for (std::string_view field : fields) {
    // The first missing field throws, naming the table and the field. Fields later in the list are
    // not checked.
    if (!table.HasField(field)) {
      throw RunError("A la tabla " + table.name() + " le falta el campo " + std::string(field) +
                         ", que la importación necesita",
                     {PathText(table.path()), table.name(), -1, std::string(field), {}});
    }
  }
}

// SOLUC, CURSOS and AULAS are opened without a field check. Every other main table must have the
// fields listed.
ImportTables OpenImportTables(Workspace& workspace) {
  // Braced initialisation runs in order: the tables open in the order listed.
  ImportTables tables{
      workspace.Open(layouts::Soluc().name),
      OpenChecked(workspace, layouts::Grupos().name,
                  {GRUPOST::ABREV, GRUPOST::CLAVE, GRUPOST::CLAVECURSO, GRUPOST::DESCRIP}),
      workspace.Open(layouts::Cursos().name),
      OpenChecked(workspace, layouts::Profesores().name,
                  {PROFT::ABREV, PROFT::NOMBRE, PROFT::X_EMPLEADO, PROFT::F_TOMAPOS}),
      workspace.Open(layouts::Aulas().name),
      OpenChecked(workspace, layouts::AsigNom().name,
                  {ASIGNOMT::COD, ASIGNOMT::NOMBRE, ASIGNOMT::CODTAREA}),
      OpenChecked(workspace, layouts::AsigNom2().name,
                  {ASIGNOMT2::COD, ASIGNOMT2::NOMBRE, ASIGNOMT2::OFERTAMATRI, ASIGNOMT2::MATERIA}),
      OpenChecked(workspace, layouts::DiasHoras().name,
                  {DIASHORAST::DIHO, DIASHORAST::MARCO, DIASHORAST::DIA, DIASHORAST::CODDIHO,
                   DIASHORAST::HORADESDE, DIASHORAST::HORAHASTA, DIASHORAST::MINUTOS}),
      OpenChecked(workspace, layouts::Asignaciones().name,
                  {ASIGT::CASIG, ASIGT::CPROF, ASIGT::CGRUP, ASIGT::HORAS, ASIGT::CLAVE,
                   ASIGT::CLAVECURSO, ASIGT::X_NIVCONPAGLEG}),
      std::nullopt,
      std::nullopt,
      std::nullopt};
  // The catalogues open only after every main table has opened and passed its check.
  OpenCatalogues(workspace, tables);
  return tables;
}

std::optional<SchoolYearDates> ReadSchoolYearDates(Workspace& workspace) {
  if (!workspace.Exists(layouts::Periodos().name)) return std::nullopt;
  Table periodos = workspace.Open(layouts::Periodos().name, OpenMode::Shared);
  RequireFields(periodos, {PERIODOS::F_INICIO, PERIODOS::F_FIN});
  SchoolYearDates dates;
  // Only the first row is read. An empty table gives default-constructed dates, which the run
  // reports when both are blank.
  if (periodos.RecordCount() > 0) {
    dates.inicio = periodos.ValueAt(0, PERIODOS::F_INICIO);
    dates.fin = periodos.ValueAt(0, PERIODOS::F_FIN);
  }
  return dates;
}

}  // namespace tt
