// The records of the Séneca exchange document, declared once: for each section
// its name, what the dato at each position used means, and the one reader that
// every run reading the section goes through. Positions count the `dato` children
// from 0; a dato that is missing reads as the empty text. Values are
// Windows-1252, trimmed of blanks at both ends unless a reader is asked for them
// as written. The export reads them all; the import reads what names and lists
// the keys it writes back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/document.h"
#include "exchange/table_layout.h"
#include "exchange/table_layouts.h"

namespace tt {

enum class Values {
  Trimmed,   // TextOfDato: blanks (code 32 only) stripped at both ends
  AsWritten  // the text as the document has it
};

}  // namespace tt

namespace tt::seneca {

// The school year, as the own datos of one of the first two sections, whatever
// their names.
struct AnnoAcademico {
  static constexpr size_t kSectionsLookedAt = 2;
  static constexpr size_t kYear = 0, kStart = 1, kEnd = 2;

  std::string year;
  std::string start;  // first day, as the document writes it
  std::string end;    // last day

  static AnnoAcademico Read(const Element& section);
};

// JORNADAS_ESCOLARES: one record per time frame ("Marco Horario").
struct Jornada {
  static constexpr const char* kSection = "JORNADAS_ESCOLARES";
  static constexpr size_t kKey = 0, kName = 1, kStart = 2, kEnd = 3;

  std::string key;
  std::string name;
  std::string start;  // first date
  std::string end;    // second date

  static Jornada Read(const Element& record, Values values = Values::Trimmed);
};

// TRAMOS_HORARIOS: one record per daily slot of a time frame.
struct Tramo {
  static constexpr const char* kSection = "TRAMOS_HORARIOS";
  static constexpr size_t kKey = 0, kDescription = 1, kStart = 2, kEnd = 3, kFrame = 4;
  // A record with fewer datos names no frame.
  static constexpr size_t kDatosWithFrame = kFrame + 1;

  std::string key;
  std::string description;
  std::string start;  // minutes after midnight, as text
  std::string end;    // minutes after midnight, as text
  std::string frame;  // key of the frame (Jornada) the slot belongs to

  static Tramo Read(const Element& record, Values values = Values::Trimmed);
};

// CURSOS_DEL_CENTRO: one record per course of the school.
struct Curso {
  static constexpr const char* kSection = "CURSOS_DEL_CENTRO";
  static constexpr size_t kKey = 0, kStudies = 1;

  std::string key;
  std::string studies;  // name of the studies

  static Curso Read(const Element& record);
};

// MATERIAS: one record per subject and course offer. Positions 1 and 2 hold the
// subject's key and name in either order; the name test of each dato tells which.
struct Materia {
  static constexpr const char* kSection = "MATERIAS";
  static constexpr size_t kOffer = 0, kFirst = 1, kSecond = 2;
  static constexpr const char* kKeyDato = "X_MATERIAOMG";
  static constexpr const char* kNameDato = "D_MATERIAC";
  // A record with fewer datos lacks the key or the name.
  static constexpr size_t kDatosWithKeyAndName = kSecond + 1;

  // Position 1 is a name when it passes the name test for kNameDato, else a key;
  // position 2 is a key when it passes the test for kKeyDato, else a name. When
  // both turn out names, or both keys, one position must win.
  enum class Tie { SecondWins, FirstWins };

  std::string offer;  // key of the course offer
  std::string key;
  std::string name;

  static Materia Read(const Element& record, Tie tie);
};

// ACTIVIDADES: one record per activity.
struct Actividad {
  static constexpr const char* kSection = "ACTIVIDADES";
  static constexpr size_t kFlag = 0, kKey = 1, kName = 2;
  // The flag of an activity outside the regular timetable (exact, upper case).
  static constexpr const char* kNotRegular = "N";

  // The dato that says whether Séneca wants a unit with the activity; it has no
  // fixed position, so it is found by its name. "S" (exact) means yes.
  static constexpr const char* kNeedsUnitDato = "L_REQUNIDAD";
  static constexpr const char* kYes = "S";

  std::string flag;
  std::string key;
  std::string name;
  bool needs_unit = false;

  static Actividad Read(const Element& record);
};

// EMPLEADOS: one record per member of staff.
struct Empleado {
  static constexpr const char* kSection = "EMPLEADOS";
  static constexpr size_t kKey = 0, kTakenUp = 1, kDepartment = 2, kName1 = 3, kName2 = 4,
                          kName3 = 5;

  std::string key;
  std::string taken_up;  // the date of taking up the post, as text
  std::string department;
  std::string name1, name2, name3;  // the parts of the name, in order

  static Empleado Read(const Element& record);
};

// DEPENDENCIAS: one record per room or space.
struct Dependencia {
  static constexpr const char* kSection = "DEPENDENCIAS";
  static constexpr size_t kKey = 0, kName = 1;

  std::string key;
  std::string name;

  static Dependencia Read(const Element& record);
};

// UNIDADES: one record per group. The export does not use its name; the import
// shows it.
struct Unidad {
  static constexpr const char* kSection = "UNIDADES";
  static constexpr size_t kKey = 0, kName = 1, kOffer = 2;
  static constexpr size_t kMinDatos = 2;  // a record with fewer is skipped

  std::string key;
  std::string offer;  // key of the group's course offer
  std::string name;

  static Unidad Read(const Element& record);
};

// The reference catalogues: the dato at position i of a record holds the i-th
// field of the catalogue's table, in the table's declared order.
struct Catalogo {
  const char* section;
  const TableLayout& (*table)();

  // One value per field of the table.
  std::vector<std::string> Read(const Element& record) const;
};

inline constexpr Catalogo kOrigenes{"ORIGENES", layouts::Origenes};
inline constexpr Catalogo kNiveles{"NIVELES", layouts::Niveles};
inline constexpr Catalogo kCursosNiveles{"CURSOS_NIVELES", layouts::CursosNiveles};
inline constexpr Catalogo kAutorizaciones{"AUTORIZACIONES", layouts::Autorizaciones};

}  // namespace tt::seneca
