// Logical layout of a working table: its name and its fields in order. Every
// table the system writes is declared once, in table_layouts.h, and both the
// step that writes it and the code that reads it use that declaration.
#pragma once

#include <string>
#include <vector>

namespace tt {

// text(n) -> C(n); integer -> N(11,0); floating-point -> N(20,4); logical -> L.
enum class FieldType { Text, Integer, Float, Logical };

struct FieldSpec {
  std::string name;  // up to 31 characters (level 7 files keep long names)
  FieldType type = FieldType::Text;
  int width = 0;  // for Text only: 1 to 254
};

struct TableLayout {
  std::string name;  // table name in capitals, without ".DBF"
  std::vector<FieldSpec> fields;
};

}  // namespace tt
