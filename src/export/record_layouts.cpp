#include "export/record_layouts.h"

namespace tt {
namespace {

std::string Value(const Element& record, size_t position, Values values) {
  return values == Values::Trimmed ? record.Valor(position) : record.ValorSinRecortar(position);
}

}  // namespace

std::string DatoLabel(size_t position, std::string_view meaning) {
  return "dato " + std::to_string(position) + " (" + std::string(meaning) + ")";
}

namespace seneca {

AnnoAcademico AnnoAcademico::Read(const Element& section) {
  return {section.Valor(kYear), section.Valor(kStart), section.Valor(kEnd)};
}

Jornada Jornada::Read(const Element& record, Values values) {
  return {Value(record, kKey, values), Value(record, kName, values), Value(record, kStart, values),
          Value(record, kEnd, values)};
}

Tramo Tramo::Read(const Element& record, Values values) {
  return {Value(record, kKey, values), Value(record, kDescription, values),
          Value(record, kStart, values), Value(record, kEnd, values),
          Value(record, kFrame, values)};
}

Curso Curso::Read(const Element& record) { return {record.Valor(kKey), record.Valor(kStudies)}; }

Materia Materia::Read(const Element& record, Tie tie) {
  Materia m;
  m.offer = record.Valor(kOffer);
  auto first = [&] {
    (record.PruebaNombreDato(kFirst, kNameDato) ? m.name : m.key) = record.Valor(kFirst);
  };
  auto second = [&] {
    (record.PruebaNombreDato(kSecond, kKeyDato) ? m.key : m.name) = record.Valor(kSecond);
  };
  // The position read last wins.
  if (tie == Tie::SecondWins) {
    first();
    second();
  } else {
    second();
    first();
  }
  return m;
}

Actividad Actividad::Read(const Element& record) {
  return {record.Valor(kFlag), record.Valor(kKey), record.Valor(kName)};
}

Empleado Empleado::Read(const Element& record) {
  return {record.Valor(kKey),   record.Valor(kTakenUp), record.Valor(kDepartment),
          record.Valor(kName1), record.Valor(kName2),   record.Valor(kName3)};
}

Dependencia Dependencia::Read(const Element& record) {
  return {record.Valor(kKey), record.Valor(kName)};
}

Unidad Unidad::Read(const Element& record) { return {record.Valor(kKey), record.Valor(kOffer)}; }

std::vector<std::string> Catalogo::Read(const Element& record) const {
  std::vector<std::string> values;
  const size_t fields = table().fields.size();
  values.reserve(fields);
  for (size_t position = 0; position < fields; ++position) {
    values.push_back(record.Valor(position));
  }
  return values;
}

}  // namespace seneca

namespace planning {

Profesor Profesor::Read(const CompactDocument::Datos& section) {
  return {section.Valor(kEmployee), section.Valor(kEmail), section.Valor(kName)};
}

Asignacion Asignacion::Read(const CompactDocument::Datos& record) {
  auto at = [&](size_t position) { return record.ValorSinRecortar(position); };
  return {at(kSubject),           at(kOffer),  at(kUnit),     at(kLevel),
          at(kSessions),          at(kOrigin), at(kActivity), record.Valor(kSubjectName),
          record.Valor(kUnitName)};
}

KeptDatos KeptPositions() {
  using A = Asignacion;
  return {{Profesor::kEmployee, Profesor::kEmail, Profesor::kName},
          {A::kSubject, A::kOffer, A::kUnit, A::kLevel, A::kSessions, A::kOrigin, A::kActivity,
           A::kSubjectName, A::kUnitName}};
}

}  // namespace planning
}  // namespace tt
