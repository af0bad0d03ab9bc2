// The records of the two exchange documents the export reads, declared once: for
// each section its name, what the dato at each position used means, and the one
// reader that every step reading the section goes through. The Séneca document's
// are shared with the import (exchange/seneca_records.h); the planning document's
// are here. Positions count the `dato` children from 0; a dato that is missing
// reads as the empty text. Values are Windows-1252, trimmed of blanks at both ends
// unless a reader is asked for them as written. The working tables are declared
// the same way, in exchange/table_layouts.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/compact_document.h"
#include "exchange/document.h"
#include "exchange/seneca_records.h"
#include "exchange/table_layout.h"
#include "exchange/table_layouts.h"

namespace tt {

// "dato 7 (SESIONES)": a position named in messages, with what it holds.
std::string DatoLabel(size_t position, std::string_view meaning);

}  // namespace tt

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
