// The names the document for Séneca is written with, declared once: its frame
// (SERVICIO), the school year's group and the two timetable sections with their
// datos, in the order each record holds them. The import writes and reads back
// (the previous document) only through these.
#pragma once

#include <string_view>

namespace tt::output {

// <SERVICIO modulo="HORARIOS" tipo="I" autor="TEMPOLIX" fecha="...">
struct SERVICIO {
  static constexpr std::string_view kName = "SERVICIO";
  static constexpr std::string_view kModulo = "HORARIOS", kTipo = "I", kAutor = "TEMPOLIX";
  static constexpr std::string_view kBlock = "BLOQUE_DATOS";
};

// The school year, the first group of the block.
struct ANNO_ACADEMICO {
  static constexpr std::string_view kName = "ANNO_ACADEMICO";
  static constexpr std::string_view C_ANNO = "C_ANNO";
};

// One group per teacher (kTeacherPrefix and its number from 1), with the
// teacher's datos and one group per activity (kActivityPrefix and k).
struct TeacherGroup {
  static constexpr std::string_view X_EMPLEADO = "X_EMPLEADO", F_TOMAPOS = "F_TOMAPOS";
  static constexpr std::string_view kActivityPrefix = "ACTIVIDAD_";
};

struct HORARIOS_NO_REGULARES : TeacherGroup {
  static constexpr std::string_view kName = "HORARIOS_NO_REGULARES";
  static constexpr std::string_view kTeacherPrefix = "HORARIO_NO_REGULAR_PROFESOR_";
  static constexpr std::string_view X_ACTIVIDAD = "X_ACTIVIDAD", N_MINSEN = "N_MINSEN";
};

struct HORARIOS_REGULARES : TeacherGroup {
  static constexpr std::string_view kName = "HORARIOS_REGULARES";
  static constexpr std::string_view kTeacherPrefix = "HORARIO_REGULAR_PROFESOR_";
  static constexpr std::string_view N_DIASEMANA = "N_DIASEMANA", X_TRAMO = "X_TRAMO",
                                    X_DEPENDENCIA = "X_DEPENDENCIA", X_UNIDAD = "X_UNIDAD",
                                    X_OFERTAMATRIG = "X_OFERTAMATRIG",
                                    X_MATERIAOMG = "X_MATERIAOMG", F_INICIO = "F_INICIO",
                                    F_FIN = "F_FIN", N_HORINI = "N_HORINI", N_HORFIN = "N_HORFIN",
                                    X_ACTIVIDAD = "X_ACTIVIDAD", X_ORIHORACTETP = "X_ORIHORACTETP";
};

}  // namespace tt::output
