// SPDX-License-Identifier: GPL-3.0-or-later
// The one list of levels the level suites loop over, and their names.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "levels/level_config.h"

namespace trassa::testing {

// Every level, in race order.
const std::array<const levels::LevelConfig*, 3>& AllLevels();

// "Level1", "Level2", "Level3": a trace or a case name.
std::string LevelName(const levels::LevelConfig& config);

// The name generator of a suite parameterised by a level:
//   INSTANTIATE_TEST_SUITE_P(All, MySuite, ::testing::ValuesIn(AllLevels()), LevelParamName());
struct LevelParamName {
  std::string operator()(const ::testing::TestParamInfo<const levels::LevelConfig*>& info) const {
    return LevelName(*info.param);
  }
};

}  // namespace trassa::testing
