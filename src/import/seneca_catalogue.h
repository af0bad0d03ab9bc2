// What the Séneca document lists, by key: what the import's check compares the
// keys it writes with, and what the timetables page names them by. Records with
// fewer than two datos or a blank key list nothing, as in the export; the first
// record of a key gives its name. Texts are Windows-1252.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "exchange/document.h"

namespace tt {

// Keys of one kind and the names the document gives them. `listed` is false when
// the document has no such section at all: nothing can then be checked against it.
struct KeyList {
  bool listed = false;
  std::unordered_map<std::string, std::string> names;

  bool Has(const std::string& key) const { return names.count(key) > 0; }
  // The name of a key; empty when the document does not list it.
  const std::string& Name(const std::string& key) const;
};

struct SenecaCatalogue {
  // A slot of TRAMOS_HORARIOS: its frame and its times in minutes after midnight
  // (-1 when the document does not give a whole number).
  struct Tramo {
    std::string frame;
    long long start = -1, end = -1;
  };
  struct Actividad {
    bool regular = true;  // its flag is not "N"
    bool needs_unit = false;
  };

  KeyList subjects;    // MATERIAS: X_MATERIAOMG -> D_MATERIAC
  KeyList units;       // UNIDADES: X_UNIDAD -> its name
  KeyList rooms;       // DEPENDENCIAS: X_DEPENDENCIA -> its name
  KeyList offers;      // CURSOS_DEL_CENTRO: the course offers -> studies
  KeyList slots;       // TRAMOS_HORARIOS: X_TRAMO -> its description
  KeyList frames;      // JORNADAS_ESCOLARES: frame key -> its name
  KeyList activities;  // ACTIVIDADES: X_ACTIVIDAD -> its name
  KeyList employees;   // EMPLEADOS: X_EMPLEADO -> full name
  std::unordered_map<std::string, Tramo> tramos;
  std::unordered_map<std::string, Actividad> actividades;

  static SenecaCatalogue Read(const Document& seneca);
};

}  // namespace tt
