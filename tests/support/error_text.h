// The text a failing call gives the person, for tests that check messages.
#pragma once

#include <string>

#include "exchange/error.h"

namespace tt::testing {

// Catches the RunError of `action` as its full text; empty when nothing is thrown.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.FullText();
  }
  return {};
}

}  // namespace tt::testing
