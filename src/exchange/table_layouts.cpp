#include "exchange/table_layouts.h"

#include "exchange/text_helpers.h"

namespace tt::layouts {
namespace {
constexpr FieldType T = FieldType::Text;
constexpr FieldType I = FieldType::Integer;
constexpr FieldType F = FieldType::Float;
constexpr FieldType L = FieldType::Logical;

TableLayout CourseLayout(const char* name) {
  return {name,
          {{"ABREV", T, 3},
           {"TURNO", T, 1},
           {"NIVEL", T, 5},
           {"CURSO", T, 3},
           {"CLAVE", T, 10},
           {"ESTUD", T, 80}}};
}
}  // namespace

const TableLayout& Periodos() {
  static const TableLayout l{"PERIODOS",
                             {{"CURSOANNO", T, 4}, {"F_INICIO", T, 10}, {"F_FIN", T, 10}}};
  return l;
}

const TableLayout& Cursos() {
  static const TableLayout l = CourseLayout("CURSOST");
  return l;
}

const TableLayout& Cursos2() {
  static const TableLayout l = CourseLayout("CURSOST2");
  return l;
}

const TableLayout& AsigNom() {
  static const TableLayout l{"ASIGNOMT",
                             {{"COD", T, 10},
                              {"CODLARGO", T, 10},
                              {"NOMBRE", T, 80},
                              {"CODTAREA", T, 10},
                              {"ESTAREA", L, 0}}};
  return l;
}

const TableLayout& AsigNom2() {
  static const TableLayout l{"ASIGNOMT2",
                             {{"COD", T, 10},
                              {"CODLARGO", T, 10},
                              {"NOMBRE", T, 80},
                              {"MATERIA", T, 20},
                              {"OFERTAMATRI", T, 20},
                              {"CODTAREA", T, 10},
                              {"ESTAREA", L, 0}}};
  return l;
}

const TableLayout& Profesores() {
  static const TableLayout l{"PROFT",
                             {{"ABREV", T, 10},
                              {"NOMBRE", T, 80},
                              {"DEPART", T, 40},
                              {"DNI", I, 0},
                              {"X_EMPLEADO", T, 10},
                              {"F_TOMAPOS", T, 10},
                              {"EMAIL", T, 100}}};
  return l;
}

const TableLayout& Aulas() {
  static const TableLayout l{"AULAT",
                             {{"ABREV", T, 10},
                              {"NOMBRE", T, 80},
                              {"EDIFICIO", T, 1},
                              {"MAXALUM", I, 0},
                              {"DEPCENTRO", T, 10}}};
  return l;
}

const TableLayout& Grupos() {
  static const TableLayout l{"GRUPOST",
                             {{"ABREV", T, 10},
                              {"TURNO", T, 1},
                              {"NIVEL", T, 5},
                              {"CURSO", T, 3},
                              {"GRUPO", T, 2},
                              {"CLAVE", T, 10},
                              {"CLAVECURSO", T, 10},
                              {"DESCRIP", T, 80},
                              {"MARCO", T, 1}}};
  return l;
}

const TableLayout& Asignaciones() {
  static const TableLayout l{"ASIGT",
                             {{"CASIG", T, 10},
                              {"CPROF", T, 10},
                              {"CGRUP", T, 10},
                              {"CAULA", T, 10},
                              {"TURNO", T, 1},
                              {"NIVEL", T, 5},
                              {"CURSO", T, 3},
                              {"GRUPO", T, 2},
                              {"HORAS", F, 0},
                              {"SESIONES", T, 20},
                              {"NCONEX", T, 4},
                              {"CLAVE", T, 10},
                              {"CLAVECURSO", T, 10},
                              {"CLAVEGRUPO", T, 10},
                              {"CTAREA", T, 10},
                              {"CORIGEN", T, 20},
                              {"X_NIVCONPAGLEG", I, 0}}};
  return l;
}

const TableLayout& DiasHoras() {
  static const TableLayout l{"DIASHORAST",
                             {{"DIHO", T, 10},
                              {"CODDIHO", T, 10},
                              {"DIA", T, 20},
                              {"TEXTODIA", T, 20},
                              {"HORA", T, 8},
                              {"TEXTOHOR", T, 15},
                              {"HORADESDE", T, 8},
                              {"HORAHASTA", T, 8},
                              {"MINUTOS", T, 8},
                              {"MARCO", T, 1},
                              {"MARCOXML", T, 10}}};
  return l;
}

const TableLayout& Origenes() {
  static const TableLayout l{"ORIGENES_C",
                             {{"X_CATORIHOR", I, 0}, {"C_ORIHOR", T, 20}, {"D_ORIHOR", T, 50}}};
  return l;
}

const TableLayout& Niveles() {
  static const TableLayout l{"NIVELES_C",
                             {{"X_NIVCONPAGLEG", I, 0}, {"C_NIVCON", T, 30}, {"D_NIVCON", T, 55}}};
  return l;
}

const TableLayout& CursosNiveles() {
  static const TableLayout l{"CUR_NIV_C", {{"X_OFERTAMATRIG", I, 0}, {"X_NIVCONPAGLEG", I, 0}}};
  return l;
}

const TableLayout& Autorizaciones() {
  static const TableLayout l{"AUTORIZA_C",
                             {{"X_ORIHORACTETP", I, 0},
                              {"X_ACTIVIDAD", I, 0},
                              {"X_CATORIHOR", I, 0},
                              {"X_NIVCONPAGLEG", I, 0}}};
  return l;
}

const TableLayout& Soluc() {
  static const TableLayout l{"SOLUC",
                             {{"PROF", T, 10},
                              {"DIA", I, 0},
                              {"HORA", I, 0},
                              {"MARCO", T, 1},
                              {"ASIG", T, 10},
                              {"TAREA", T, 10},
                              {"CODGRUPO", T, 10},
                              {"AULA", T, 10},
                              {"CCONCIERTO", T, 20}}};
  return l;
}

const TableLayout& SeneMaterias() {
  static const TableLayout l{"SENEMATERIAS",
                             {{"NOMBRE", T, 100}, {"COD", T, 10}, {"CODLARGO", T, 10}}};
  return l;
}

bool IsExportTable(std::string_view name) {
  const std::string wanted = UpperAscii(name);
  for (const TableLayout* layout : {&Periodos(), &Cursos(), &AsigNom(), &AsigNom2(), &Profesores(),
                                    &Aulas(), &Grupos(), &Asignaciones(), &DiasHoras(), &Origenes(),
                                    &Niveles(), &CursosNiveles(), &Autorizaciones()}) {
    if (layout->name == wanted) return true;
  }
  return false;
}

}  // namespace tt::layouts
