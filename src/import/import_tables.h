// The tables the import reads, opened the way the run needs them: the working
// tables exclusively, in a fixed order, so that the timetabling program cannot
// change them under the run; the catalogues and PERIODOS by the run itself.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/table.h"
#include "exchange/workspace.h"

namespace tt {

struct ImportTables {
  // In opening order. CURSOST and AULAT are opened (and so held) but not read.
  Table soluc, grupos, cursos, profesores, aulas, asignom, asignom2, diashoras, asignaciones;
  // Present only when ORIGENES_C exists and holds at least one record.
  std::optional<Table> origenes, cursos_niveles, autoriza;

  // True when the hour-origin catalogues are there (HayCatalogos).
  bool HayCatalogos() const { return autoriza.has_value(); }
};

// Opens SOLUC, GRUPOST, CURSOST, PROFT, AULAT, ASIGNOMT, ASIGNOMT2, DIASHORAST and
// ASIGT exclusively, then the catalogues. Checks that every table has the fields
// the import reads (SOLUC is checked when its rows are read). A missing table or
// field is a RunError naming it.
ImportTables OpenImportTables(Workspace& workspace);

// A RunError naming the table and the first of `fields` it lacks.
void RequireFields(const Table& table, std::initializer_list<std::string_view> fields);

// The first and last day of the school year: F_INICIO and F_FIN of the first
// record of PERIODOS (empty when it has none). nullopt when PERIODOS is missing.
struct SchoolYearDates {
  std::string inicio, fin;
};
std::optional<SchoolYearDates> ReadSchoolYearDates(Workspace& workspace);

}  // namespace tt
