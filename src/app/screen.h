// The person at the screen as the desktop program sees it: everything a run asks
// (tt::Interlocutor) plus the two boxes only the main window shows, the error box
// and the final message with the run's summary. The real windows live in
// QtScreen; ScriptedScreen answers from a file for tests of the whole program.
#pragma once

#include <string>

#include "exchange/interlocutor.h"

namespace tt::app {

inline constexpr const char* kAppTitle = "TransTesmoraPlanif";

class Screen : public tt::Interlocutor {
 public:
  // An error box (stop icon) with one OK button.
  virtual void Error(const std::string& text) = 0;
  // The final message of a completed run; `details` (the summary of what the run
  // passed over) is reachable from the box without hiding the message. Empty
  // details show the plain message. With `offer_restore` the box also offers to
  // put back the tables the export replaced; true when the person chose that.
  virtual bool Finished(const std::string& text, const std::string& details,
                        bool offer_restore) = 0;
  // True while the busy pointer is on; the main window takes it down after a run
  // whatever the run left.
  virtual bool IsBusy() const = 0;
};

}  // namespace tt::app
