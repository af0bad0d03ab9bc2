// The dBase file codec: whole-file read and write, no table semantics.
// Writes dBase level 7 (long field names, Windows-1252 language driver, no field
// properties structure). Reads level 7 and the classic layouts (III, IV, V,
// FoxPro). Reading checks every length and offset against the real file size; a
// damaged file is a RunError naming the file, never a crash or a read past the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/dbf_rows.h"

namespace tt {

struct DbfField {
  std::string name;
  char type = 'C';     // C, N, F, L, D, I, +, O, @, M, B, G
  uint8_t length = 0;  // bytes in the record
  uint8_t decimals = 0;
};

// Values are held as text:
//   C: the stored bytes without trailing blanks (Windows-1252)
//   N, F: the number as written, without the blanks or NUL bytes around it ("" when
//         there is nothing else); normalised to its shortest form ("4.0000" -> "4")
//   L: "T", "F" or "" (t/y count as T, f/n as F, ? and blank as "")
//   D: "YYYYMMDD" or "" (blanks or NUL bytes around it removed)
//   O, @, FoxPro B: the double in its shortest exact fixed form ("254.42")
//   I, +: the decimal value; M, B, G: the raw block reference text
struct DbfContents {
  std::vector<DbfField> fields;
  std::vector<std::vector<std::string>> rows;  // live records only, in stored order
};

DbfContents ReadDbf(const std::filesystem::path& file);

// The same contents with the rows held compactly, as a Table keeps them.
struct DbfTable {
  std::vector<DbfField> fields;
  DbfRows rows;
};

DbfTable ReadDbfTable(const std::filesystem::path& file);

// Writes a level 7 file holding `rows` (values as above; each is cut to its
// field's width). C, N, F and L fields only. The file is written whole to a
// temporary name and renamed into place.
void WriteDbf(const std::filesystem::path& file, const std::vector<DbfField>& fields,
              const std::vector<std::vector<std::string>>& rows, Sync sync = Sync::Now);
void WriteDbfTable(const std::filesystem::path& file, const std::vector<DbfField>& fields,
                   const DbfRows& rows, Sync sync = Sync::Now);

}  // namespace tt
