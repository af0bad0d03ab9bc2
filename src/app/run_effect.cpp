#include "app/run_effect.h"

namespace tt::app {

RunEffect EffectOf(RunOutcome outcome, bool host_mode) {
  RunEffect effect;
  switch (outcome) {
    case RunOutcome::Completed:
      effect.estado = 1;
      effect.show_final = true;
      effect.disable_runs = true;
      effect.close_window = host_mode;
      break;
    case RunOutcome::Cancelled:
    case RunOutcome::FileMissing:
      // Stand-alone, the user simply tries again; the host needs to know that no
      // document was had.
      if (host_mode) {
        effect.estado = -1;
        effect.close_window = true;
      }
      break;
    case RunOutcome::Abandoned:
      // Back to the window for another try; the host gets its 0 at once.
      effect.close_window = host_mode;
      break;
    case RunOutcome::ForcedExit:
      // The forced exit of the course dialog ends the program in both modes.
      effect.close_window = true;
      break;
    case RunOutcome::Stopped:
      break;
    case RunOutcome::Failed:
      effect.show_error = true;
      break;
  }
  return effect;
}

}  // namespace tt::app
