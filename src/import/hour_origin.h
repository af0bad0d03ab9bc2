// The hour-origin catalogues: ORIGENES_C gives the category of an origin code
// (C_ORIHOR -> X_CATORIHOR), AUTORIZA_C the authorisation X_ORIHORACTETP of each
// activity, category and level. Those three keys are whole numbers: they are
// compared as numbers, whatever form the texts have ("007" equals "7").
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/table.h"

namespace tt {

// What a lesson gets.
struct Authorisation {
  bool write = false;       // false: the lesson gets no X_ORIHORACTETP
  std::string value = " ";  // X_ORIHORACTETP; one blank when not found
  // Set when the authorisation could not even be looked for (the activity, the
  // category or the level is not a whole number): why, in Spanish, UTF-8.
  std::string problem;
};

class HourOrigins {
 public:
  // `origenes` must stay open while this object is used; AUTORIZA_C is read once.
  HourOrigins(const Table& origenes, const Table& autoriza);

  // For an origin code (CCONCIERTO), an activity and a level (texts): no
  // X_ORIHORACTETP when the code is blank, not in ORIGENES_C, or its category is
  // blank; otherwise the authorisation, one blank when AUTORIZA_C has none.
  Authorisation For(std::string_view cconcierto, std::string_view activity,
                    std::string_view level) const;

 private:
  using Key = std::array<long long, 3>;  // activity, category, level
  const Table* origenes_;
  std::map<Key, std::string> authorisations_;  // first row in stored order wins
};

}  // namespace tt
