// An Interlocutor for tests: answers files, questions and dialogs from what the
// test put in, and records every message and progress line.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/error.h"
#include "exchange/interlocutor.h"

namespace tt::testing {

class ScriptedInterlocutor : public Interlocutor {
 public:
  std::optional<std::filesystem::path> seneca;
  std::optional<std::filesystem::path> planificacion;
  bool confirm_answer = true;
  // Called for each showing of the course dialog; by default returns Ok after
  // ConfirmComplete() (MissingData when that fails).
  std::function<CourseDialogEnd(CourseEditor&, bool repeated)> courses;
  // Answers for successive showings of the frame dialog; the last one repeats.
  // Nullopt abandons the export.
  std::deque<std::optional<std::vector<size_t>>> frames;

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> progress;
  std::vector<std::vector<TimeFrame>> frames_offered;
  std::vector<DocumentKind> chosen_kinds;  // every file dialog shown, in order
  std::string choose_error;                // when set, the file dialog fails with this RunError
  int course_showings = 0;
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
  CourseDialogEnd EditCourses(CourseEditor& editor, bool repeated) override {
    ++course_showings;
    if (courses) return courses(editor, repeated);
    return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
  }
  std::optional<std::vector<size_t>> ChooseFrames(const std::vector<TimeFrame>& offered) override {
    frames_offered.push_back(offered);
    if (frames.empty()) return std::vector<size_t>{0};
    std::optional<std::vector<size_t>> answer = frames.front();
    if (frames.size() > 1) frames.pop_front();
    return answer;
  }
};

}  // namespace tt::testing
