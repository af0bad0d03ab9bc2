#include "cli/exit_codes.h"

#include <algorithm>

namespace tt::cli {

const std::vector<ExitStatus>& ExitStatuses() {
  static const std::vector<ExitStatus> statuses = {
      {kExitOk,
       "completado",
       "el trabajo terminó (\"Proceso finalizado\")",
       {RunOutcome::Completed}},
      {kExitFailed,
       "fallido",
       "el trabajo no terminó: datos incorrectos, una tabla en uso u otro error",
       {RunOutcome::Failed, RunOutcome::Stopped}},
      {kExitUsage, "uso", "la línea de órdenes es incorrecta", {}},
      {kExitFileMissing,
       "sin-archivo",
       "no existe el documento XML indicado (\"No existe archivo\")",
       {RunOutcome::FileMissing}},
      {kExitAbandoned,
       "abandonado",
       "se abandonó la exportación en el diálogo de niveles y cursos",
       {RunOutcome::Abandoned, RunOutcome::ForcedExit}},
  };
  return statuses;
}

ExitCode ExitCodeFor(RunOutcome outcome) {
  for (const ExitStatus& status : ExitStatuses()) {
    if (std::find(status.outcomes.begin(), status.outcomes.end(), outcome) !=
        status.outcomes.end()) {
      return status.code;
    }
  }
  return kExitFailed;  // an outcome added without a status has not completed
}

std::string ExitStatusHelp() {
  size_t width = 0;
  for (const ExitStatus& status : ExitStatuses()) width = std::max(width, status.name.size());
  std::string text = "Estados de salida:\n";
  for (const ExitStatus& status : ExitStatuses()) {
    text += "  " + std::to_string(status.code) + "  " + status.name +
            std::string(width - status.name.size() + 2, ' ') + status.meaning + "\n";
  }
  return text;
}

}  // namespace tt::cli
