// The records of the two exchange documents the export reads, declared once: for
// each section its name, what the dato at each position used means, and the one
// reader that every step reading the section goes through. Positions count the
// `dato` children from 0; a dato that is missing reads as the empty text. Values
// are Windows-1252, trimmed of blanks at both ends unless a reader is asked for
// them as written. The working tables are declared the same way, in
// exchange/table_layouts.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/compact_document.h"
#include "exchange/document.h"
#include "exchange/table_layout.h"
#include "exchange/table_layouts.h"

namespace tt {

enum class Values {
  Trimmed,   // ValorDato: blanks (code 32 only) stripped at both ends
  AsWritten  // the text as the document has it
};

// "dato 7 (SESIONES)": a position named in messages, with what it holds.
std::string DatoLabel(size_t position, std::string_view meaning);

}  // namespace tt

// --- The Séneca document -------------------------------------------------------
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

  std::string flag;
  std::string key;
  std::string name;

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

// UNIDADES: one record per group (position 1, its name, is not used).
struct Unidad {
  static constexpr const char* kSection = "UNIDADES";
  static constexpr size_t kKey = 0, kOffer = 2;
  static constexpr size_t kMinDatos = 2;  // a record with fewer is skipped

  std::string key;
  std::string offer;  // key of the group's course offer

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

// --- The planning document -----------------------------------------------------
namespace tt::planning {

// One section per teacher, its own datos the teacher's; its assignments are the
// records of the section named kSectionPrefix followed by the section's ordinal.
struct Profesor {
  static constexpr const char* kSectionPrefix = "PROFESOR_";
  static constexpr size_t kEmployee = 0, kName = 1, kEmail = 3;

  std::string employee;  // the Séneca key of the employee (Empleado)
  std::string email;
  std::string name;  // only for messages: a teacher unknown to Séneca is named by it

  static Profesor Read(const CompactDocument::Datos& section);
};

// One record per assignment of a teacher, read as written (blanks stay).
struct Asignacion {
  static constexpr size_t kSubject = 1, kOffer = 2, kSubjectName = 3, kUnit = 4, kLevel = 5,
                          kSessions = 7, kUnitName = 8, kOrigin = 10, kActivity = 12;

  std::string subject;   // Séneca key of the subject
  std::string offer;     // key of the course offer
  std::string unit;      // key of the group (Unidad)
  std::string level;     // key of the level
  std::string sessions;  // the session pattern, one digit per weekly session
  std::string origin;    // code of the origin of the hours
  std::string activity;  // code of the activity; "1" is the teaching of a subject
  // Only for messages, beside the keys of what is passed over.
  std::string subject_name;
  std::string unit_name;

  static Asignacion Read(const CompactDocument::Datos& record);
};

// The planning document is read without a tree, keeping only these positions.
KeptDatos KeptPositions();

}  // namespace tt::planning
