// Reading tables and notices back as UTF-8 text, for assertions.
#pragma once

#include <string>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/table.h"

namespace tt::testing {

// The named fields of every row, in stored order, converted to UTF-8.
std::vector<std::vector<std::string>> ReadRowsUtf8(const Table& table,
                                                   const std::vector<std::string>& fields);

// "reason: detail" of every notice, in order.
std::vector<std::string> NoticeTexts(const Diagnostics& diagnostics);

}  // namespace tt::testing
