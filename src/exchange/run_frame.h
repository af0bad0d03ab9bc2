// Pieces both runs share at their start: the choice of a document file and the
// busy pointer.
#pragma once

#include <filesystem>

#include "exchange/interlocutor.h"
#include "exchange/run_messages.h"
#include "exchange/run_result.h"

namespace tt {

// Shows the file dialog for `kind` and, when a file was chosen, puts its path in
// `chosen`. Completed when that path names a file. A cancelled dialog is
// Cancelled, with no message beyond a progress line: the run ends there, so a
// path chosen in an earlier run (another school's, perhaps) is never read in its
// place. A path that names no file is FileMissing, after "No existe archivo" with
// the path on the next line, or a message of its own for a folder or other
// non-file.
RunOutcome ChooseExistingFile(Interlocutor& person, DocumentKind kind,
                              std::filesystem::path& chosen);

// The busy pointer, on for the working part of a run and off however it ends.
class BusyPointer {
 public:
  explicit BusyPointer(Interlocutor& person) : person_(person) { person_.Busy(true); }
  ~BusyPointer() { person_.Busy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Interlocutor& person_;
};

}  // namespace tt
