// The list that goes with the tables a change of the working folder set aside
// (transtesmora-anterior/tablas.txt): which tables the change replaced, whose
// earlier files lie beside the list, and which it added, which had none there.
// One table a line, "NOMBRE sustituida" or "NOMBRE añadida". Earlier versions
// wrote every table of the change on a line of its own without saying which;
// such a list still reads, and the files beside it tell the two apart.
//
// The list is read as untrusted: only the export's own tables may be named.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace tt {

inline constexpr const char* kTableList = "tablas.txt";

struct TableList {
  std::set<std::string> replaced;  // table names in capitals
  std::set<std::string> added;
  bool bare = false;  // an earlier version's list: every name is in `replaced`
};

std::string TableListText(const TableList& list);

// The list in `text`; `file` names it in messages. A RunError saying what is
// wrong and where when the text is not such a list: bytes that are not text, a
// line of another form, a name given twice, SOLUC or any other table that is not
// the export's.
TableList ParseTableList(std::string_view text, const std::filesystem::path& file);

// The list in `file`; a RunError when it is missing, too large for a list, or
// cannot be read, and as ParseTableList.
TableList ReadTableList(const std::filesystem::path& file);

}  // namespace tt
