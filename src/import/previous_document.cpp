/*
 * Reads back an earlier output document into per-teacher timetables. The CompactDocument keeps
 * only the dato positions Kept lists. Each HORARIOS_REGULARES or HORARIOS_NO_REGULARES section is
 * then walked record by record. Record r of either section fills teacher r, so both sections merge
 * into one vector, and every kept text is interned into the caller's pool.
 */
#include "import/previous_document.h"

#include <string>

#include "exchange/compact_document.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "import/output_records.h"

namespace tt {
namespace {

// Positions of the datos of an activity, as RecorrerProfesores writes them.
namespace regular {
// Positions follow the order of the HORARIOS_REGULARES names; 4, 6, 7 and 11 are not listed.
constexpr size_t kDia = 0, kTramo = 1, kDependencia = 2, kUnidad = 3, kMateria = 5, kHorIni = 8,
                 kHorFin = 9, kActividad = 10;
}
namespace no_regular {
constexpr size_t kActividad = 0, kMinutos = 1;
}
constexpr size_t kEmpleado = 0, kTomaPos = 1;

KeptDatos Kept() {
  using namespace regular;
  // One nested list serves both sections; the non-regular positions 0 and 1 are those listed as
  // kDia and kTramo.
  return {{},
          {kEmpleado, kTomaPos},
          {kDia, kTramo, kDependencia, kUnidad, kMateria, kHorIni, kHorFin, kActividad}};
}

TeacherTimetable& TeacherAt(std::vector<TeacherTimetable>& teachers, size_t n) {
  // Grows the vector so that teacher n exists whichever section comes first.
  if (teachers.size() <= n) teachers.resize(n + 1);
  return teachers[n];
}

}  // namespace

std::vector<TeacherTimetable> ReadPreviousTimetable(const std::filesystem::path& file,
                                                    TextPool& texts) {
  const CompactDocument doc = CompactDocument::Load(file, Kept());
  std::vector<TeacherTimetable> teachers;
  bool found = false;
  for (size_t s = 0; s < doc.SectionCount(); ++s) {
    const bool is_regular = doc.Seq(s) == output::HORARIOS_REGULARES::kName;
    if (!is_regular && doc.Seq(s) != output::HORARIOS_NO_REGULARES::kName) continue;
    found = true;
    for (size_t r = 0; r < doc.RecordCount(s); ++r) {
      const CompactDocument::Datos own = doc.Record(s, r);
      TeacherTimetable& t = TeacherAt(teachers, r);
      // A later section overwrites the employee and start date that an earlier one set for the
      // same teacher.
      t.x_empleado = texts.Intern(own.DatoText(kEmpleado));
      t.f_tomapos = texts.Intern(own.DatoText(kTomaPos));
      for (size_t k = 0; k < doc.NestedCount(s, r); ++k) {
        const CompactDocument::Datos d = doc.Nested(s, r, k);
        auto value = [&](size_t position) { return texts.Intern(d.DatoText(position)); };
        if (is_regular) {
          RegularActivity a;
          a.dia = value(regular::kDia);
          a.tramo = value(regular::kTramo);
          a.dependencia = value(regular::kDependencia);
          a.unidad = value(regular::kUnidad);
          a.materia = value(regular::kMateria);
          a.horini = value(regular::kHorIni);
          a.horfin = value(regular::kHorFin);
          a.actividad = value(regular::kActividad);
          t.regular.push_back(a);
        } else {
          t.non_regular.push_back(
              {value(no_regular::kActividad), value(no_regular::kMinutos), kNoLesson});
        }
      }
    }
  }
  // Only a document with neither section is an error; sections without records give an empty or
  // short result.
  if (!found) {
    throw RunError("El documento " + PathText(file) +
                       " no tiene los horarios de un documento para Séneca "
                       "(HORARIOS_REGULARES ni HORARIOS_NO_REGULARES)",
                   ErrorContext{PathText(file)});
  }
  return teachers;
}

std::filesystem::path PreviousPath(const std::filesystem::path& seneca_file) {
  std::filesystem::path name("ResultadoTesmora");
  name += seneca_file.stem();
  name += ".anterior.xml";
  return seneca_file.parent_path() / name;
}

}  // namespace tt
