// SPDX-License-Identifier: GPL-3.0-or-later
// Readable names for the cases of parameterised suites.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace trassa::testing {

// The text as a GoogleTest name: every character other than a letter, a
// digit or '_' becomes '_'.
std::string TestName(std::string_view text);

// The name generator of a suite whose cases carry their own `name`, so that
// ctest lists Suite/Test/ThatName rather than a dump of the case's bytes:
//   INSTANTIATE_TEST_SUITE_P(Rows, MySuite, ::testing::ValuesIn(kCases), CaseName());
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestName(info.param.name);
  }
};

}  // namespace trassa::testing
