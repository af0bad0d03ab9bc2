// The person at the screen as the desktop program sees it: everything a run asks
// (tt::Interlocutor) plus what only the main window shows: the error box, and the
// final message followed by the run's report. The real windows live in
// QtScreen; ScriptedScreen answers from a file for tests of the whole program.
#pragma once

#include <string>

#include "exchange/run_result.h"
#include "export/export_interlocutor.h"

namespace tt::app {

inline constexpr const char* kAppTitle = "TransTesmoraPlanif";

class Screen : public tt::ExportInterlocutor {
 public:
  // An error box (stop icon) with one OK button.
  virtual void Error(const std::string& text) = 0;
  // The end of a completed run: the final message `text` first, then the run's
  // report (rows per table, what was passed over, the output document, the report
  // file). With `offer_restore` the report also offers to put back the tables the
  // export replaced; true when the person chose that.
  virtual bool Finished(const std::string& text, const tt::RunResult& result,
                        bool offer_restore) = 0;
  // True while the busy pointer is on; the main window takes it down after a run
  // whatever the run left.
  virtual bool IsBusy() const = 0;
};

}  // namespace tt::app
