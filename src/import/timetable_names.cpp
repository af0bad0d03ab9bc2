/*
 * Turns the codes a timetable holds into names people can read. Day numbers and minute counts
 * become day names and clock times, and teachers, groups, subjects, activities and rooms become a
 * name with its key. The constructor copies the teacher rows and indexes GRUPOST, the subject
 * tables and AULAT once. The lookups then consult the Séneca catalogue first and fall back to
 * those indexes or to the SOLUC lesson a session came from. Results are converted to UTF-8 and
 * trimmed through U.
 */
#include "import/timetable_names.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// Trims before converting, so padded table fields leave no spaces in names.
std::string U(const std::string& cp1252) { return Cp1252ToUtf8(AllTrim(cp1252)); }

// The first value of `value_field` for each value of `key_field`, when the table
// has both fields.
void FirstValues(const Table& table, std::string_view key_field, std::string_view value_field,
                 std::unordered_map<std::string, std::string>& out) {
  // A table without either field adds nothing, which leaves later lookups to their fallbacks.
  if (!table.HasField(key_field) || !table.HasField(value_field)) return;
  const FieldRef key = table.Field(key_field), value = table.Field(value_field);
  for (size_t row = 0; row < table.RecordCount(); ++row)
    out.emplace(table.ValueAt(row, key), table.ValueAt(row, value));
}

// The teaching of a subject: its activity key says nothing of what is taught.
constexpr const char* kTeachingActivity = "1";

}  // namespace

std::string Named::Text() const {
  if (name.empty()) return key;
  if (key.empty() || key == name) return name;
  return name + " [" + key + "]";
}

std::string DayName(const std::string& dia) {
  static const std::array<const char*, 7> kDays = {"lunes",   "martes", "miércoles", "jueves",
                                                   "viernes", "sábado", "domingo"};
  // Only the whole numbers 1 to 7 map to day names, with 1 as lunes; 0, 8 or text such as x come
  // back as "día" followed by the trimmed text.
  const std::optional<long long> n = WholeNumber(dia);
  if (n && *n >= 1 && *n <= 7) return kDays[static_cast<size_t>(*n - 1)];
  return "día " + Cp1252ToUtf8(AllTrim(dia));
}

std::string ClockText(const std::string& minutes) {
  const std::optional<long long> m = WholeNumber(minutes);
  if (!m || *m < 0) return Cp1252ToUtf8(AllTrim(minutes));
  // Two digits at least on each side, as the slots are written (08:30).
  const std::string hours = std::to_string(*m / 60);
  // Worked example: 495 gives 8 hours, padded to 08, and 15 minutes, written as 115 with its first
  // digit cut off, so 08:15; 65 gives 01:05. Negative or non-numeric text is returned as it
  // stands.
  return (hours.size() < 2 ? "0" + hours : hours) + ":" + std::to_string(*m % 60 + 100).substr(1);
}

TimetableNames::TimetableNames(const SenecaCatalogue& catalogue, const ImportTables& tables,
                               const SolucLessons& lessons, const TextPool& texts)
    : catalogue_(catalogue), lessons_(lessons), texts_(texts) {
  const Table& profesores = tables.profesores;
  // Without a NOMBRE field every teacher gets an empty name, which Teacher then shows as the
  // abbreviation alone.
  const bool named = profesores.HasField(PROFT::NOMBRE);
  teachers_.reserve(profesores.RecordCount());
  // teachers_ follows PROFT row order, so a `profesor` index is a PROFT row.
  for (size_t row = 0; row < profesores.RecordCount(); ++row) {
    teachers_.push_back({AllTrim(profesores.ValueAt(row, PROFT::ABREV)),
                         named ? AllTrim(profesores.ValueAt(row, PROFT::NOMBRE)) : std::string()});
  }
  FirstValues(tables.grupos, GRUPOST::ABREV, GRUPOST::CLAVE, group_units_);
  std::unordered_set<std::string> seen;
  for (size_t row = 0; row < tables.grupos.RecordCount(); ++row) {
    std::string abrev = tables.grupos.ValueAt(row, GRUPOST::ABREV);
    // Blank abbreviations are left out and repeats are kept once, in table order.
    if (!IsBlank(abrev) && seen.insert(abrev).second) group_codes_.push_back(std::move(abrev));
  }
  // Both subject tables feed one map; the first table's name wins on a shared code.
  FirstValues(tables.asignom, ASIGNOMT::COD, ASIGNOMT::NOMBRE, subject_names_);
  FirstValues(tables.asignom2, ASIGNOMT2::COD, ASIGNOMT2::NOMBRE, subject_names_);
  FirstValues(tables.aulas, AULAT::ABREV, AULAT::NOMBRE, room_names_);
}

std::string TimetableNames::Teacher(size_t profesor) const {
  const std::string abrev = Cp1252ToUtf8(TeacherAbbreviation(profesor));
  const std::string& nombre = TeacherName(profesor);
  return nombre.empty() ? abrev : abrev + " (" + Cp1252ToUtf8(nombre) + ")";
}

const std::string& TimetableNames::TeacherName(size_t profesor) const {
  // at() throws std::out_of_range for an index past the PROFT rows.
  return teachers_.at(profesor).nombre;
}

const std::string& TimetableNames::TeacherAbbreviation(size_t profesor) const {
  return teachers_.at(profesor).abrev;
}

std::string TimetableNames::Employee(const std::string& x_empleado) const {
  const std::string& name = catalogue_.employees.Name(x_empleado);
  const std::string key = U(x_empleado);
  // The key alone when the catalogue gives the employee no name.
  return name.empty() ? key : key + " (" + U(name) + ")";
}

Named TimetableNames::What(const RegularActivity& a) const {
  const std::string& materia = texts_.Text(a.materia);
  // A subject Séneca knows wins, and both its name and key come from the catalogue.
  if (catalogue_.subjects.Has(materia)) return {U(catalogue_.subjects.Name(materia)), U(materia)};
  const std::string& actividad = texts_.Text(a.actividad);
  // Activity key "1" only says that a subject is taught, so it is not used as the name.
  if (actividad != kTeachingActivity && catalogue_.activities.Has(actividad))
    return {U(catalogue_.activities.Name(actividad)), U(actividad)};
  // The key shown is the subject key, or the activity key when the session has no subject.
  const std::string key = materia.empty() ? actividad : materia;
  if (a.lesson != kNoLesson) {
    // Last comes the working tables' name for the SOLUC lesson's subject code.
    auto it = subject_names_.find(lessons_.all()[a.lesson].asig);
    if (it != subject_names_.end()) return {U(it->second), U(key)};
  }
  return {"", U(key)};
}

Named TimetableNames::GroupOfCode(const std::string& codgrupo) const {
  auto it = group_units_.find(codgrupo);
  // A code absent from GRUPOST has no unit, so the name falls back to the code itself.
  const std::string unit = it == group_units_.end() ? std::string() : it->second;
  const std::string& name = catalogue_.units.Name(unit);
  return {U(name.empty() ? codgrupo : name), U(unit)};
}

Named TimetableNames::Group(const RegularActivity& a) const {
  const std::string& unidad = texts_.Text(a.unidad);
  // A unit Séneca knows names the group directly; otherwise the lesson's group code goes through
  // GroupOfCode.
  if (catalogue_.units.Has(unidad)) return {U(catalogue_.units.Name(unidad)), U(unidad)};
  if (a.lesson != kNoLesson) {
    const std::string& codgrupo = lessons_.all()[a.lesson].codgrupo;
    if (!IsBlank(codgrupo)) return GroupOfCode(codgrupo);
  }
  return {"", U(unidad)};
}

Named TimetableNames::Room(const RegularActivity& a) const {
  const std::string& key = texts_.Text(a.dependencia);
  if (IsBlank(key)) return {};
  // Séneca's room name first, then AULAT's.
  std::string name = catalogue_.rooms.Name(key);
  if (name.empty()) {
    auto it = room_names_.find(key);
    if (it != room_names_.end()) name = it->second;
  }
  // With no name, the text reads "aula" and the key, and the key is dropped so that Text does not
  // repeat it.
  return {name.empty() ? "aula " + U(key) : U(name), name.empty() ? "" : U(key)};
}

Named TimetableNames::Activity(TextId actividad) const {
  const std::string& key = texts_.Text(actividad);
  return {U(catalogue_.activities.Name(key)), U(key)};
}

std::string TimetableNames::When(const RegularActivity& a) const {
  const std::string& dia = texts_.Text(a.dia);
  // A session without a day has no times either. When it came from SOLUC, the record's day, hour
  // and frame show what was there.
  if (IsBlank(dia)) {
    if (a.lesson == kNoLesson) return "sin día ni tramo";
    const Lesson& l = lessons_.all()[a.lesson];
    return "sin día ni tramo (SOLUC, registro " + std::to_string(l.record) + ": día " +
           std::to_string(l.dia) + ", hora " + std::to_string(l.hora) + ", marco \"" +
           Cp1252ToUtf8(l.marco) + "\")";
  }
  return DayName(dia) + " " + ClockText(texts_.Text(a.horini)) + "-" +
         ClockText(texts_.Text(a.horfin));
}

std::string TimetableNames::Session(const RegularActivity& a) const {
  std::string text = When(a) + ": " + What(a).Text();
  // Group and room are added only when they hold something.
  if (const Named group = Group(a); !group.empty()) text += ", " + group.Text();
  if (const Named room = Room(a); !room.empty()) text += ", " + room.Text();
  return text;
}

std::string TimetableNames::NonRegular(const NonRegularActivity& a) const {
  const std::string what = Activity(a.actividad).Text();
  // A session whose activity has neither name nor key is still listed, as an activity without a
  // key.
  return (what.empty() ? "actividad sin clave" : what) + ", " +
         Cp1252ToUtf8(AllTrim(texts_.Text(a.minutos))) + " minutos";
}

}  // namespace tt
