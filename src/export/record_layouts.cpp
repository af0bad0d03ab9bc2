/*
 * Reads teacher sections and assignment records of the planning document into their structs by
 * dato position, and lists the positions kept when that document is read without a tree. Teacher
 * datos are trimmed. Assignment keys are read as written, so blanks stay; only the two names used
 * in messages are trimmed.
 */
#include "export/record_layouts.h"

namespace tt {

std::string DatoLabel(size_t position, std::string_view meaning) {
  return "dato " + std::to_string(position) + " (" + std::string(meaning) + ")";
}

namespace planning {

Profesor Profesor::Read(const CompactDocument::Datos& section) {
  return {section.DatoText(kEmployee), section.DatoText(kEmail), section.DatoText(kName)};
}

Asignacion Asignacion::Read(const CompactDocument::Datos& record) {
  auto at = [&](size_t position) { return record.DatoTextAsWritten(position); };
  return {at(kSubject),
          at(kOffer),
          at(kUnit),
          at(kLevel),
          at(kSessions),
          at(kOrigin),
          at(kActivity),
          record.DatoText(kSubjectName),
          record.DatoText(kUnitName)};
}

// Teacher positions come first and assignment positions second, each list holding every position
// its Read function asks for.
KeptDatos KeptPositions() {
  using A = Asignacion;
  return {{Profesor::kEmployee, Profesor::kEmail, Profesor::kName},
          {A::kSubject, A::kOffer, A::kUnit, A::kLevel, A::kSessions, A::kOrigin, A::kActivity,
           A::kSubjectName, A::kUnitName}};
}

}  // namespace planning
}  // namespace tt
