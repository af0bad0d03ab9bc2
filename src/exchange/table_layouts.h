// The layout of every working table, declared once: the steps that write a table
// and the code that reads it back both use these. Field order and widths are what
// the timetabling program expects.
//
// Each table's name and the names of its fields are constants of a struct named
// as the table (ASIGT::CASIG): code that reads or writes a field names it through
// them, so that a misspelt field does not compile. The layouts below are built
// from the same constants.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/table_layout.h"

namespace tt {

struct PERIODOS {
  static constexpr std::string_view kName = "PERIODOS";
  static constexpr std::string_view CURSOANNO = "CURSOANNO";
  static constexpr std::string_view F_INICIO = "F_INICIO";
  static constexpr std::string_view F_FIN = "F_FIN";
};

struct CURSOST {
  static constexpr std::string_view kName = "CURSOST";
  static constexpr std::string_view ABREV = "ABREV";
  static constexpr std::string_view TURNO = "TURNO";
  static constexpr std::string_view NIVEL = "NIVEL";
  static constexpr std::string_view CURSO = "CURSO";
  static constexpr std::string_view CLAVE = "CLAVE";
  static constexpr std::string_view ESTUD = "ESTUD";
};

// Same fields as CURSOST: the codings of the last export, kept apart.
struct CURSOST2 : CURSOST {
  static constexpr std::string_view kName = "CURSOST2";
};

struct ASIGNOMT {
  static constexpr std::string_view kName = "ASIGNOMT";
  static constexpr std::string_view COD = "COD";
  static constexpr std::string_view CODLARGO = "CODLARGO";
  static constexpr std::string_view NOMBRE = "NOMBRE";
  static constexpr std::string_view CODTAREA = "CODTAREA";
  static constexpr std::string_view ESTAREA = "ESTAREA";
};

struct ASIGNOMT2 {
  static constexpr std::string_view kName = "ASIGNOMT2";
  static constexpr std::string_view COD = "COD";
  static constexpr std::string_view CODLARGO = "CODLARGO";
  static constexpr std::string_view NOMBRE = "NOMBRE";
  static constexpr std::string_view MATERIA = "MATERIA";
  static constexpr std::string_view OFERTAMATRI = "OFERTAMATRI";
  static constexpr std::string_view CODTAREA = "CODTAREA";
  static constexpr std::string_view ESTAREA = "ESTAREA";
};

struct PROFT {
  static constexpr std::string_view kName = "PROFT";
  static constexpr std::string_view ABREV = "ABREV";
  static constexpr std::string_view NOMBRE = "NOMBRE";
  static constexpr std::string_view DEPART = "DEPART";
  static constexpr std::string_view DNI = "DNI";
  static constexpr std::string_view X_EMPLEADO = "X_EMPLEADO";
  static constexpr std::string_view F_TOMAPOS = "F_TOMAPOS";
  static constexpr std::string_view EMAIL = "EMAIL";
};

struct AULAT {
  static constexpr std::string_view kName = "AULAT";
  static constexpr std::string_view ABREV = "ABREV";
  static constexpr std::string_view NOMBRE = "NOMBRE";
  static constexpr std::string_view EDIFICIO = "EDIFICIO";
  static constexpr std::string_view MAXALUM = "MAXALUM";
  static constexpr std::string_view DEPCENTRO = "DEPCENTRO";
};

struct GRUPOST {
  static constexpr std::string_view kName = "GRUPOST";
  static constexpr std::string_view ABREV = "ABREV";
  static constexpr std::string_view TURNO = "TURNO";
  static constexpr std::string_view NIVEL = "NIVEL";
  static constexpr std::string_view CURSO = "CURSO";
  static constexpr std::string_view GRUPO = "GRUPO";
  static constexpr std::string_view CLAVE = "CLAVE";
  static constexpr std::string_view CLAVECURSO = "CLAVECURSO";
  static constexpr std::string_view DESCRIP = "DESCRIP";
  static constexpr std::string_view MARCO = "MARCO";
};

struct ASIGT {
  static constexpr std::string_view kName = "ASIGT";
  static constexpr std::string_view CASIG = "CASIG";
  static constexpr std::string_view CPROF = "CPROF";
  static constexpr std::string_view CGRUP = "CGRUP";
  static constexpr std::string_view CAULA = "CAULA";
  static constexpr std::string_view TURNO = "TURNO";
  static constexpr std::string_view NIVEL = "NIVEL";
  static constexpr std::string_view CURSO = "CURSO";
  static constexpr std::string_view GRUPO = "GRUPO";
  static constexpr std::string_view HORAS = "HORAS";
  static constexpr std::string_view SESIONES = "SESIONES";
  static constexpr std::string_view NCONEX = "NCONEX";
  static constexpr std::string_view CLAVE = "CLAVE";
  static constexpr std::string_view CLAVECURSO = "CLAVECURSO";
  static constexpr std::string_view CLAVEGRUPO = "CLAVEGRUPO";
  static constexpr std::string_view CTAREA = "CTAREA";
  static constexpr std::string_view CORIGEN = "CORIGEN";
  static constexpr std::string_view X_NIVCONPAGLEG = "X_NIVCONPAGLEG";
};

struct DIASHORAST {
  static constexpr std::string_view kName = "DIASHORAST";
  static constexpr std::string_view DIHO = "DIHO";
  static constexpr std::string_view CODDIHO = "CODDIHO";
  static constexpr std::string_view DIA = "DIA";
  static constexpr std::string_view TEXTODIA = "TEXTODIA";
  static constexpr std::string_view HORA = "HORA";
  static constexpr std::string_view TEXTOHOR = "TEXTOHOR";
  static constexpr std::string_view HORADESDE = "HORADESDE";
  static constexpr std::string_view HORAHASTA = "HORAHASTA";
  static constexpr std::string_view MINUTOS = "MINUTOS";
  static constexpr std::string_view MARCO = "MARCO";
  static constexpr std::string_view MARCOXML = "MARCOXML";
};

struct ORIGENES_C {
  static constexpr std::string_view kName = "ORIGENES_C";
  static constexpr std::string_view X_CATORIHOR = "X_CATORIHOR";
  static constexpr std::string_view C_ORIHOR = "C_ORIHOR";
  static constexpr std::string_view D_ORIHOR = "D_ORIHOR";
};

struct NIVELES_C {
  static constexpr std::string_view kName = "NIVELES_C";
  static constexpr std::string_view X_NIVCONPAGLEG = "X_NIVCONPAGLEG";
  static constexpr std::string_view C_NIVCON = "C_NIVCON";
  static constexpr std::string_view D_NIVCON = "D_NIVCON";
};

struct CUR_NIV_C {
  static constexpr std::string_view kName = "CUR_NIV_C";
  static constexpr std::string_view X_OFERTAMATRIG = "X_OFERTAMATRIG";
  static constexpr std::string_view X_NIVCONPAGLEG = "X_NIVCONPAGLEG";
};

struct AUTORIZA_C {
  static constexpr std::string_view kName = "AUTORIZA_C";
  static constexpr std::string_view X_ORIHORACTETP = "X_ORIHORACTETP";
  static constexpr std::string_view X_ACTIVIDAD = "X_ACTIVIDAD";
  static constexpr std::string_view X_CATORIHOR = "X_CATORIHOR";
  static constexpr std::string_view X_NIVCONPAGLEG = "X_NIVCONPAGLEG";
};

struct SOLUC {
  static constexpr std::string_view kName = "SOLUC";
  static constexpr std::string_view PROF = "PROF";
  static constexpr std::string_view DIA = "DIA";
  static constexpr std::string_view HORA = "HORA";
  static constexpr std::string_view MARCO = "MARCO";
  static constexpr std::string_view ASIG = "ASIG";
  static constexpr std::string_view TAREA = "TAREA";
  static constexpr std::string_view CODGRUPO = "CODGRUPO";
  static constexpr std::string_view AULA = "AULA";
  static constexpr std::string_view CCONCIERTO = "CCONCIERTO";
};

struct SENEMATERIAS {
  static constexpr std::string_view kName = "SENEMATERIAS";
  static constexpr std::string_view NOMBRE = "NOMBRE";
  static constexpr std::string_view COD = "COD";
  static constexpr std::string_view CODLARGO = "CODLARGO";
};

// "A;B": a look-up on several fields at once (Table::FindFirst and the like).
std::string KeyFields(std::initializer_list<std::string_view> fields);

}  // namespace tt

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

// The tables an export replaces and a restore may bring back, in the order the
// export writes them: every layout above but CURSOST2, kept apart from any one
// export, SOLUC, which only the timetabling program writes, and SENEMATERIAS.
const std::vector<const TableLayout*>& ExportTables();

// Whether `name` (in any letter case) is one of ExportTables.
bool IsExportTable(std::string_view name);

}  // namespace tt::layouts
