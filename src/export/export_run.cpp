#include "export/export_run.h"

namespace tt {

// Placeholder until the steps land.
RunResult RunExport(Interlocutor&, SessionState&, const ExportSettings&) {
  RunResult r;
  r.outcome = RunOutcome::Failed;
  r.error = "La exportación aún no está disponible";
  return r;
}

}  // namespace tt
