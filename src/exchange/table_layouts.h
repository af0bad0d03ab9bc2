// The layout of every working table, declared once: the steps that write a table
// and the code that reads it back both use these. Field order and widths are what
// the timetabling program expects.
#pragma once

#include <string_view>

#include "exchange/table_layout.h"

namespace tt::layouts {

const TableLayout& Periodos();        // PERIODOS
const TableLayout& Cursos();          // CURSOST
const TableLayout& Cursos2();         // CURSOST2 (same fields as CURSOST)
const TableLayout& AsigNom();         // ASIGNOMT
const TableLayout& AsigNom2();        // ASIGNOMT2
const TableLayout& Profesores();      // PROFT
const TableLayout& Aulas();           // AULAT
const TableLayout& Grupos();          // GRUPOST
const TableLayout& Asignaciones();    // ASIGT
const TableLayout& DiasHoras();       // DIASHORAST
const TableLayout& Origenes();        // ORIGENES_C
const TableLayout& Niveles();         // NIVELES_C
const TableLayout& CursosNiveles();   // CUR_NIV_C
const TableLayout& Autorizaciones();  // AUTORIZA_C
// SOLUC as the timetable stand-in writes it (the import finds fields by name and
// reads any layout that has them).
const TableLayout& Soluc();
// SENEMATERIAS, the subject catalogue that lies beside the executables.
const TableLayout& SeneMaterias();

// Whether `name` (in any letter case) is one of the tables an export replaces
// and a restore may bring back: every layout above but CURSOST2, kept apart from
// any one export, SOLUC, which only the timetabling program writes, and
// SENEMATERIAS.
bool IsExportTable(std::string_view name);

}  // namespace tt::layouts
