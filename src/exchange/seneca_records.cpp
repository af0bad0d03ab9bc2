#include "exchange/seneca_records.h"

namespace tt {
namespace {

std::string Value(const Element& record, size_t position, Values values) {
  return values == Values::Trimmed ? record.Valor(position) : record.ValorSinRecortar(position);
}

}  // namespace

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
  Actividad a{record.Valor(kFlag), record.Valor(kKey), record.Valor(kName)};
  for (const Element& dato : record.DatoElements()) {
    if (dato.Attribute("nombre_dato") == kNeedsUnitDato) {
      a.needs_unit = ValorDato(dato) == kYes;
      break;
    }
  }
  return a;
}

Empleado Empleado::Read(const Element& record) {
  return {record.Valor(kKey),   record.Valor(kTakenUp), record.Valor(kDepartment),
          record.Valor(kName1), record.Valor(kName2),   record.Valor(kName3)};
}

Dependencia Dependencia::Read(const Element& record) {
  return {record.Valor(kKey), record.Valor(kName)};
}

Unidad Unidad::Read(const Element& record) {
  return {record.Valor(kKey), record.Valor(kOffer), record.Valor(kName)};
}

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

}  // namespace tt
