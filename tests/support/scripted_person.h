// A person for tests: answers files and questions from what the test put in, and
// records every message and progress line. Base is Interlocutor or one that
// extends it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/error.h"
#include "exchange/interlocutor.h"

namespace tt::testing {

template <typename Base>
class ScriptedPerson : public Base {
 public:
  std::optional<std::filesystem::path> seneca;
  std::optional<std::filesystem::path> planificacion;
  bool confirm_answer = true;

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> progress;
  std::vector<DocumentKind> chosen_kinds;  // every file dialog shown, in order
  std::string choose_error;                // when set, the file dialog fails with this RunError
  int busy_depth = 0;

  void Message(const std::string& text) override { messages.push_back(text); }
  bool Confirm(const std::string& caption, const std::string& text) override {
    questions.push_back(caption + "|" + text);
    return confirm_answer;
  }
  std::optional<std::filesystem::path> ChooseFile(DocumentKind kind) override {
    chosen_kinds.push_back(kind);
    if (!choose_error.empty()) throw RunError(choose_error);
    return kind == DocumentKind::Seneca ? seneca : planificacion;
  }
  void Busy(bool on) override { busy_depth += on ? 1 : -1; }
  void Progress(const std::string& line) override { progress.push_back(line); }
};

// For the runs that show no dialog of the export's (the import).
using ScriptedImportPerson = ScriptedPerson<Interlocutor>;

}  // namespace tt::testing
