// The reviewable text source of the subject catalogue SENEMATERIAS.
//
// UTF-8 text (a byte-order mark and CR LF line ends are accepted). Lines whose first
// non-blank character is '#' and blank lines are ignored. The first other line is
// the header "NOMBRE<TAB>COD<TAB>CODLARGO"; every line after it is one subject with
// exactly those three fields, separated by tabs, spaces at their ends removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/table_layout.h"

namespace tt::tools {

struct CatalogueEntry {
  std::string nombre;    // Windows-1252, as the table stores it
  std::string cod;       // Windows-1252
  std::string codlargo;  // Windows-1252
  int line = 0;          // line of the source, from 1
};

// Parses and checks the whole source before anything is written: every field
// present and representable in Windows-1252, no control characters, each value
// within the width that `layout` gives its field (NOMBRE, COD, CODLARGO), names
// and short codes unique. The first fault found throws RunError naming
// `source_name`, the line and the offending value. A source without any subject is
// a fault too.
std::vector<CatalogueEntry> ParseCatalogue(std::string_view utf8_text,
                                           const std::string& source_name,
                                           const TableLayout& layout);

}  // namespace tt::tools
