/*
 * Declares, once each, the field layouts of the timetable tables. Each layout function builds its
 * TableLayout from the name constants of table_layouts.h on its first call, keeps it in a
 * function-local static and returns a reference to it. ExportTables gathers pointers to those
 * statics in the order an export writes them. IsExportTable checks a table name against that list.
 * KeyFields joins field names into the "A;B" form that multi-field look-ups take.
 */
#include "exchange/table_layouts.h"

#include <initializer_list>

#include "exchange/text_helpers.h"

namespace tt {

// Puts ';' only between fields, never before the first or after the last: {"CURSO", "GRUPO"} gives
// "CURSO;GRUPO", a single field gives itself, and an empty list gives an empty string.
std::string KeyFields(std::initializer_list<std::string_view> fields) {
  std::string key;
  for (std::string_view field : fields) {
    if (!key.empty()) key += ';';
    key += field;
  }
  return key;
}

}  // namespace tt

namespace tt::layouts {
namespace {

// Only text fields carry a width here; the Integer, Float and Logical helpers below pass 0, so the
// layout gives no width for those types.
FieldSpec Text(std::string_view name, int width) {
  return {std::string(name), FieldType::Text, width};
}
FieldSpec Integer(std::string_view name) { return {std::string(name), FieldType::Integer, 0}; }
FieldSpec Float(std::string_view name) { return {std::string(name), FieldType::Float, 0}; }
FieldSpec Logical(std::string_view name) { return {std::string(name), FieldType::Logical, 0}; }

TableLayout Layout(std::string_view name, std::initializer_list<FieldSpec> fields) {
  return {std::string(name), fields};
}

// CURSOST2 inherits every field constant from CURSOST and declares only its own kName, so C::kName
// picks the derived name while both instantiations share this one field list and cannot drift
// apart.
template <typename C>
TableLayout CourseLayout() {
  return Layout(C::kName, {Text(C::ABREV, 3), Text(C::TURNO, 1), Text(C::NIVEL, 5),
                           Text(C::CURSO, 3), Text(C::CLAVE, 10), Text(C::ESTUD, 80)});
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid; ExportTables stores pointers to these statics, which relies on that. The same pattern
// holds for every layout below.
const TableLayout& Periodos() {
  static const TableLayout l = Layout(
      PERIODOS::kName,
      {Text(PERIODOS::CURSOANNO, 4), Text(PERIODOS::F_INICIO, 10), Text(PERIODOS::F_FIN, 10)});
  return l;
}

const TableLayout& Cursos() {
  // Built from the shared course template, so changing a course field means changing CourseLayout,
  // not this function.
  static const TableLayout l = CourseLayout<CURSOST>();
  return l;
}

const TableLayout& Cursos2() {
  static const TableLayout l = CourseLayout<CURSOST2>();
  return l;
}

const TableLayout& AsigNom() {
  static const TableLayout l =
      Layout(ASIGNOMT::kName,
             {Text(ASIGNOMT::COD, 10), Text(ASIGNOMT::CODLARGO, 10), Text(ASIGNOMT::NOMBRE, 80),
              Text(ASIGNOMT::CODTAREA, 10), Logical(ASIGNOMT::ESTAREA)});
  return l;
}

const TableLayout& AsigNom2() {
  static const TableLayout l =
      Layout(ASIGNOMT2::kName,
             {Text(ASIGNOMT2::COD, 10), Text(ASIGNOMT2::CODLARGO, 10), Text(ASIGNOMT2::NOMBRE, 80),
              Text(ASIGNOMT2::MATERIA, 20), Text(ASIGNOMT2::OFERTAMATRI, 20),
              Text(ASIGNOMT2::CODTAREA, 10), Logical(ASIGNOMT2::ESTAREA)});
  return l;
}

// DNI is the one Integer field of this layout; every other field is fixed-width text.
const TableLayout& Profesores() {
  static const TableLayout l = Layout(
      PROFT::kName, {Text(PROFT::ABREV, 10), Text(PROFT::NOMBRE, 80), Text(PROFT::DEPART, 40),
                     Integer(PROFT::DNI), Text(PROFT::X_EMPLEADO, 10), Text(PROFT::F_TOMAPOS, 10),
                     Text(PROFT::EMAIL, 100)});
  return l;
}

const TableLayout& Aulas() {
  static const TableLayout l = Layout(
      AULAT::kName, {Text(AULAT::ABREV, 10), Text(AULAT::NOMBRE, 80), Text(AULAT::EDIFICIO, 1),
                     Integer(AULAT::MAXALUM), Text(AULAT::DEPCENTRO, 10)});
  return l;
}

const TableLayout& Grupos() {
  static const TableLayout l =
      Layout(GRUPOST::kName,
             {Text(GRUPOST::ABREV, 10), Text(GRUPOST::TURNO, 1), Text(GRUPOST::NIVEL, 5),
              Text(GRUPOST::CURSO, 3), Text(GRUPOST::GRUPO, 2), Text(GRUPOST::CLAVE, 10),
              Text(GRUPOST::CLAVECURSO, 10), Text(GRUPOST::DESCRIP, 80), Text(GRUPOST::MARCO, 1)});
  return l;
}

// HORAS is the one Float field and X_NIVCONPAGLEG the one Integer field; everything else is text,
// including SESIONES and NCONEX.
const TableLayout& Asignaciones() {
  static const TableLayout l =
      Layout(ASIGT::kName,
             {Text(ASIGT::CASIG, 10), Text(ASIGT::CPROF, 10), Text(ASIGT::CGRUP, 10),
              Text(ASIGT::CAULA, 10), Text(ASIGT::TURNO, 1), Text(ASIGT::NIVEL, 5),
              Text(ASIGT::CURSO, 3), Text(ASIGT::GRUPO, 2), Float(ASIGT::HORAS),
              Text(ASIGT::SESIONES, 20), Text(ASIGT::NCONEX, 4), Text(ASIGT::CLAVE, 10),
              Text(ASIGT::CLAVECURSO, 10), Text(ASIGT::CLAVEGRUPO, 10), Text(ASIGT::CTAREA, 10),
              Text(ASIGT::CORIGEN, 20), Integer(ASIGT::X_NIVCONPAGLEG)});
  return l;
}

const TableLayout& DiasHoras() {
  static const TableLayout l = Layout(
      DIASHORAST::kName,
      {Text(DIASHORAST::DIHO, 10), Text(DIASHORAST::CODDIHO, 10), Text(DIASHORAST::DIA, 20),
       Text(DIASHORAST::TEXTODIA, 20), Text(DIASHORAST::HORA, 8), Text(DIASHORAST::TEXTOHOR, 15),
       Text(DIASHORAST::HORADESDE, 8), Text(DIASHORAST::HORAHASTA, 8), Text(DIASHORAST::MINUTOS, 8),
       Text(DIASHORAST::MARCO, 1), Text(DIASHORAST::MARCOXML, 10)});
  return l;
}

const TableLayout& Origenes() {
  static const TableLayout l =
      Layout(ORIGENES_C::kName, {Integer(ORIGENES_C::X_CATORIHOR), Text(ORIGENES_C::C_ORIHOR, 20),
                                 Text(ORIGENES_C::D_ORIHOR, 50)});
  return l;
}

const TableLayout& Niveles() {
  static const TableLayout l =
      Layout(NIVELES_C::kName, {Integer(NIVELES_C::X_NIVCONPAGLEG), Text(NIVELES_C::C_NIVCON, 30),
                                Text(NIVELES_C::D_NIVCON, 55)});
  return l;
}

// Holds only two integer fields.
const TableLayout& CursosNiveles() {
  static const TableLayout l = Layout(
      CUR_NIV_C::kName, {Integer(CUR_NIV_C::X_OFERTAMATRIG), Integer(CUR_NIV_C::X_NIVCONPAGLEG)});
  return l;
}

const TableLayout& Autorizaciones() {
  static const TableLayout l = Layout(
      AUTORIZA_C::kName, {Integer(AUTORIZA_C::X_ORIHORACTETP), Integer(AUTORIZA_C::X_ACTIVIDAD),
                          Integer(AUTORIZA_C::X_CATORIHOR), Integer(AUTORIZA_C::X_NIVCONPAGLEG)});
  return l;
}

// Not part of ExportTables, so IsExportTable rejects "SOLUC" and a table list naming it is
// refused.
const TableLayout& Soluc() {
  static const TableLayout l =
      Layout(SOLUC::kName,
             {Text(SOLUC::PROF, 10), Integer(SOLUC::DIA), Integer(SOLUC::HORA),
              Text(SOLUC::MARCO, 1), Text(SOLUC::ASIG, 10), Text(SOLUC::TAREA, 10),
              Text(SOLUC::CODGRUPO, 10), Text(SOLUC::AULA, 10), Text(SOLUC::CCONCIERTO, 20)});
  return l;
}

// Also absent from ExportTables.
const TableLayout& SeneMaterias() {
  static const TableLayout l =
      Layout(SENEMATERIAS::kName, {Text(SENEMATERIAS::NOMBRE, 100), Text(SENEMATERIAS::COD, 10),
                                   Text(SENEMATERIAS::CODLARGO, 10)});
  return l;
}

// The thirteen entries follow the order the export writes them; Cursos2, Soluc and SeneMaterias
// are left out. Each pointer refers to a layout's function-local static, so the pointers stay
// valid.
const std::vector<const TableLayout*>& ExportTables() {
  static const std::vector<const TableLayout*> tables{
      &Periodos(), &Cursos(),        &AsigNom(),       &AsigNom2(),  &Profesores(),
      &Aulas(),    &Grupos(),        &Asignaciones(),  &DiasHoras(), &Origenes(),
      &Niveles(),  &CursosNiveles(), &Autorizaciones()};
  return tables;
}

// Layout names are all capitals, so the name is upper-cased first and then compared exactly
// against each entry in turn: "asigt" becomes "ASIGT" and matches, while "CURSOST2" matches
// nothing.
bool IsExportTable(std::string_view name) {
  const std::string wanted = UpperAscii(name);
  for (const TableLayout* layout : ExportTables())
    if (layout->name == wanted) return true;
  return false;
}

}  // namespace tt::layouts
