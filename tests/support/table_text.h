// Tables as text for tests: laying rows down, and reading tables and notices back
// as UTF-8 text for assertions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/table.h"

namespace tt::testing {

// A row to write: field name and value; fields not named stay blank.
using FieldValues = std::vector<std::pair<std::string, std::string>>;

// How the values of rows to write are given.
enum class RowText {
  Utf8,         // converted to Windows-1252 on the way in, as a user's text is
  Windows1252,  // the bytes to store, as another program would have left them
};

// Appends `rows` to `table` in order and closes it, which writes the file.
void WriteRows(Table table, const std::vector<FieldValues>& rows, RowText text = RowText::Utf8);

// The named fields of every row, in stored order, converted to UTF-8.
std::vector<std::vector<std::string>> ReadRowsUtf8(const Table& table,
                                                   const std::vector<std::string>& fields);

// "reason: detail" of every notice, in order.
std::vector<std::string> NoticeTexts(const Diagnostics& diagnostics);

}  // namespace tt::testing
