// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/levels.h"

namespace trassa::testing {

// Keeps one table of pointers to the three level configurations, filled on the first call and then
// shared by reference, and builds a level's name from its number.
const std::array<const levels::LevelConfig*, 3>& AllLevels() {
  static const std::array<const levels::LevelConfig*, 3> all = {&levels::Level1Config(), &levels::Level2Config(),
                                                                &levels::Level3Config()};
  return all;
}

std::string LevelName(const levels::LevelConfig& config) { return "Level" + std::to_string(config.number); }

}  // namespace trassa::testing
