// Names for the cases of a parameterised suite. Each case carries its own short
// `name`, so a test keeps the same name from build to build and a failing case
// says which one it is; gtest refuses two cases of a suite with the same name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tt::testing {

// `text` as gtest accepts it in a test name: every character that is not an ASCII
// letter or digit becomes '_'.
inline std::string TestName(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9')) c = '_';
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for any case type with a `name`
// member: INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), CaseName());
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestName(info.param.name);
  }
};

}  // namespace tt::testing
