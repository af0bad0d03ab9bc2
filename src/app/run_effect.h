// What the main window does when a run comes back, for each way a run can end.
// The host reads only the result value: 1 completed, -1 no document to work on
// (missing, or its dialog cancelled), 0 anything else (unchanged from the start).
#pragma once

#include <optional>

#include "exchange/run_result.h"

namespace tt::app {

struct RunEffect {
  std::optional<int> estado;  // the new EstadoTransformado; unchanged when empty
  bool show_final = false;    // "Proceso finalizado" with the run's summary
  bool show_error = false;    // the run's error text in an error box
  bool disable_runs = false;  // both run buttons stay disabled until the end
  bool close_window = false;  // closing the window also ends the program
};

RunEffect EffectOf(RunOutcome outcome, bool host_mode);

}  // namespace tt::app
