// How the import names what a timetable holds, for people: teachers, groups,
// subjects, activities, rooms, days and times. Names come from the Séneca
// document first and from the working tables after; the key stays beside the
// name, since Séneca speaks in keys. Everything returned is UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/table.h"
#include "import/import_tables.h"
#include "import/seneca_catalogue.h"
#include "import/seneca_timetable.h"
#include "import/soluc_lessons.h"

namespace tt {

// A name and the key it stands for; either may be empty.
struct Named {
  std::string name, key;

  bool empty() const { return name.empty() && key.empty(); }
  // "Matemáticas [610102]", the key alone without a name, the name alone without a key.
  std::string Text() const;
};

// "lunes" ... "domingo" for 1 to 7; the text itself, with "día", otherwise.
std::string DayName(const std::string& dia);
// "08:15" from 495; the text itself when it is not a whole number.
std::string ClockText(const std::string& minutes);

class TimetableNames {
 public:
  // Reads what it needs of the tables at once; `catalogue`, `lessons` and `texts`
  // must outlive it.
  TimetableNames(const SenecaCatalogue& catalogue, const ImportTables& tables,
                 const SolucLessons& lessons, const TextPool& texts);

  // "AGL (Ana García López)"; the abbreviation alone without a name.
  std::string Teacher(size_t profesor) const;
  const std::string& TeacherName(size_t profesor) const;  // Windows-1252
  const std::string& TeacherAbbreviation(size_t profesor) const;
  // A teacher known only by its key: the name Séneca gives the employee.
  std::string Employee(const std::string& x_empleado) const;

  // What is taught: the subject, or the activity when the subject key is not a
  // subject of Séneca's, or the working tables' name of the lesson's code.
  Named What(const RegularActivity& a) const;
  Named Group(const RegularActivity& a) const;  // empty without a unit or group
  Named Room(const RegularActivity& a) const;   // empty without a room
  Named Activity(TextId actividad) const;
  // "lunes 08:15-09:15"; what SOLUC said when the session has no slot.
  std::string When(const RegularActivity& a) const;
  // When, what, group and room in one line.
  std::string Session(const RegularActivity& a) const;
  // "Guardia [7], 55 minutos".
  std::string NonRegular(const NonRegularActivity& a) const;

  // A group of GRUPOST by its abbreviation: its unit's name and key.
  Named GroupOfCode(const std::string& codgrupo) const;
  // The abbreviations of GRUPOST, each once, in stored order (Windows-1252).
  const std::vector<std::string>& GroupCodes() const { return group_codes_; }

 private:
  struct TeacherRow {
    std::string abrev, nombre;  // Windows-1252
  };
  const SenecaCatalogue& catalogue_;
  const SolucLessons& lessons_;
  const TextPool& texts_;
  std::vector<TeacherRow> teachers_;
  std::vector<std::string> group_codes_;
  std::unordered_map<std::string, std::string> group_units_;    // ABREV -> CLAVE
  std::unordered_map<std::string, std::string> subject_names_;  // COD -> NOMBRE
  std::unordered_map<std::string, std::string> room_names_;     // ABREV -> NOMBRE
};

}  // namespace tt
