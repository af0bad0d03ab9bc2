// The import run: asks for the Séneca document again, reads SOLUC and the working
// tables, and writes "ResultadoTesmora" + the Séneca file's name beside it, with
// every teacher's regular and non-regular timetable. Before writing it checks
// what Séneca is likely to refuse (asking whether to go on when it finds errors)
// and compares the timetables with the document about to be replaced, which it
// keeps as "ResultadoTesmora<name>.anterior.xml"; beside them it writes the
// timetables page, "ResultadoTesmora<name>.html". Nothing is written unless the
// whole document was built; each file is renamed into place when complete.
#pragma once

#include <filesystem>

#include "exchange/interlocutor.h"
#include "exchange/run_result.h"

namespace tt {

struct ImportSettings {
  std::filesystem::path working_folder;  // checked by the run before it asks anything
};

// Never throws for problems of the documents or tables: they come back as Failed.
RunResult RunImport(Interlocutor& person, SessionState& session, const ImportSettings& settings);

}  // namespace tt
