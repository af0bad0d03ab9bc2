// Pieces both runs share at their start: the choice of a document file and the
// busy pointer.
#pragma once

#include <filesystem>

#include "exchange/interlocutor.h"
#include "exchange/run_messages.h"

namespace tt {

// Shows the file dialog; a cancelled dialog keeps the path chosen earlier. Returns
// false when the path names no file, after the message "No existe archivo" with
// the path on the next line, or one of its own for a folder or other non-file.
bool ChooseExistingFile(Interlocutor& person, DocumentKind kind, std::filesystem::path& chosen);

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
