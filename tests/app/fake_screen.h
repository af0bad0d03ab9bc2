// A Screen that records what the program shows and answers from queues, for tests
// that must not open real boxes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/screen.h"

namespace tt::app::testing {

// Every call is logged into public vectors for the test to inspect. Confirm takes its answers from
// a queue, and the other boxes answer with fixed choices.
class FakeScreen : public Screen {
 public:
  void Message(const std::string& text) override {
    messages.push_back(text);
    if (on_message) on_message(text);
  }
  // Each question is stored as "caption|text". Once the queue is empty the answer is false, so a
  // test that queues too few answers meets a person who declines.
  bool Confirm(const std::string& caption, const std::string& text) override {
    questions.push_back(caption + "|" + text);
    if (confirm_answers.empty()) return false;
    bool answer = confirm_answers.front();
    confirm_answers.pop_front();
    return answer;
  }
  std::optional<std::filesystem::path> ChooseFile(tt::DocumentKind) override {
    return std::nullopt;
  }
  // Busy(true) deepens a nesting count and Busy(false) lowers it, never below zero, so an
  // unmatched release leaves IsBusy false instead of going negative.
  void Busy(bool on) override { busy_depth += on ? 1 : (busy_depth > 0 ? -1 : 0); }
  tt::CourseDialogEnd EditCourses(tt::CourseEditor&, bool) override {
    return tt::CourseDialogEnd::Closed;
  }
  // The first frame is always chosen.
  std::optional<std::vector<size_t>> ChooseFrames(const std::vector<tt::TimeFrame>&) override {
    return std::vector<size_t>{0};
  }
  void Error(const std::string& text) override { errors.push_back(text); }
  // Returns true only when a restore was offered and restore_answer is set. Each call adds one
  // entry to each of the four vectors, so index i lines up across them.
  bool Finished(const std::string& text, const tt::RunResult& result, bool offer_restore) override {
    finals.push_back(text);
    final_details.push_back(result.diagnostics.Summary());
    final_reports.push_back(result.report);
    restore_offers.push_back(offer_restore);
    return offer_restore && restore_answer;
  }
  bool IsBusy() const override { return busy_depth > 0; }

  std::vector<std::string> messages, questions, errors, finals, final_details, final_reports;
  std::deque<bool> confirm_answers;
  std::vector<bool> restore_offers;  // one per final message
  bool restore_answer = false;       // what the person chooses when restoring is offered
  // Runs after the message is stored, letting a test act at the moment a message appears.
  std::function<void(const std::string&)> on_message;
  int busy_depth = 0;
};

}  // namespace tt::app::testing
