// An ExportInterlocutor for tests: answers files, questions and the export's
// dialogs from what the test put in, and records every message and progress line.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "export/export_interlocutor.h"
#include "support/scripted_person.h"

namespace tt::testing {

class ScriptedInterlocutor : public ScriptedPerson<ExportInterlocutor> {
 public:
  // Called for each showing of the course dialog; by default returns Ok after
  // ConfirmComplete() (MissingData when that fails).
  std::function<CourseDialogEnd(CourseEditor&, bool repeated)> courses;
  // Answers for successive showings of the frame dialog; the last one repeats.
  // Nullopt abandons the export.
  std::deque<std::optional<std::vector<size_t>>> frames;

  std::vector<std::vector<TimeFrame>> frames_offered;
  int course_showings = 0;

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
