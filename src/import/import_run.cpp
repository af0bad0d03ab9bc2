#include "import/import_run.h"

namespace tt {

// Placeholder until the steps land.
RunResult RunImport(Interlocutor&, SessionState&, const ImportSettings&) {
  RunResult r;
  r.outcome = RunOutcome::Failed;
  r.error = "La importación aún no está disponible";
  return r;
}

}  // namespace tt
