// SOLUC, the timetable that the timetabling program leaves: one row per lesson of
// one teacher. The file comes from another program, so it may be of any dBase
// level the codec reads, its fields may be of any type and in any letter case;
// only their names matter. Every row is read and checked once, before anything
// is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/table.h"

namespace tt {

// One row as the import uses it. Texts are Windows-1252 as stored (trailing
// blanks dropped, leading ones kept).
struct Lesson {
  long record = 0;  // position in stored order, from 1, for messages
  std::string prof, asig, tarea, codgrupo, aula, cconcierto;
  long long dia = 0;   // 0 (or blank in the file): the lesson has no day
  long long hora = 0;  // only meaningful when placed
  std::string marco;   // first character of MARCO, or empty

  bool placed() const { return dia != 0; }
};

class SolucLessons {
 public:
  // Reads every row of `soluc`, which must stay open while this object is used.
  // Throws RunError naming the table, the record and the field when a field the
  // import reads is missing (CCONCIERTO only when `needs_origin`), when DIA is not
  // a whole number, or when a placed lesson's HORA is blank or not a whole number.
  static SolucLessons Read(const Table& soluc, bool needs_origin);

  const std::vector<Lesson>& all() const { return lessons_; }
  // Positions in all() of the rows whose PROF equals `abrev`, in stored order.
  // Indexed: no scan of the table per call.
  const RowList& RowsOf(std::string_view abrev) const;

 private:
  SolucLessons(const Table& soluc, std::string prof_field)
      : soluc_(&soluc), prof_field_(std::move(prof_field)) {}
  const Table* soluc_;
  std::string prof_field_;
  std::vector<Lesson> lessons_;
};

}  // namespace tt
