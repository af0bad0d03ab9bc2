#include "exchange/seneca_records.h"

namespace tt {
namespace {

std::string Value(const Element& record, size_t position, Values values) {
  return values == Values::Trimmed ? record.DatoText(position) : record.DatoTextAsWritten(position);
}

}  // namespace

namespace seneca {

AnnoAcademico AnnoAcademico::Read(const Element& section) {
  return {section.DatoText(kYear), section.DatoText(kStart), section.DatoText(kEnd)};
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

Curso Curso::Read(const Element& record) {
  return {record.DatoText(kKey), record.DatoText(kStudies)};
}

Materia Materia::Read(const Element& record, Tie tie) {
  Materia m;
  m.offer = record.DatoText(kOffer);
  auto first = [&] {
    (record.PruebaNombreDato(kFirst, kNameDato) ? m.name : m.key) = record.DatoText(kFirst);
  };
  auto second = [&] {
    (record.PruebaNombreDato(kSecond, kKeyDato) ? m.key : m.name) = record.DatoText(kSecond);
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
  Actividad a{record.DatoText(kFlag), record.DatoText(kKey), record.DatoText(kName)};
  for (const Element& dato : record.DatoElements()) {
    if (dato.Attribute("nombre_dato") == kNeedsUnitDato) {
      a.needs_unit = TextOfDato(dato) == kYes;
      break;
    }
  }
  return a;
}

Empleado Empleado::Read(const Element& record) {
  return {record.DatoText(kKey),   record.DatoText(kTakenUp), record.DatoText(kDepartment),
          record.DatoText(kName1), record.DatoText(kName2),   record.DatoText(kName3)};
}

Dependencia Dependencia::Read(const Element& record) {
  return {record.DatoText(kKey), record.DatoText(kName)};
}

Unidad Unidad::Read(const Element& record) {
  return {record.DatoText(kKey), record.DatoText(kOffer), record.DatoText(kName)};
}

std::vector<std::string> Catalogo::Read(const Element& record) const {
  std::vector<std::string> values;
  const size_t fields = table().fields.size();
  values.reserve(fields);
  for (size_t position = 0; position < fields; ++position) {
    values.push_back(record.DatoText(position));
  }
  return values;
}

}  // namespace seneca

}  // namespace tt
