// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every level with its pictures, in race order, for the tests and benchmarks
// that go over all of them (library trassa_all_levels, made from the
// build's list of levels).  A race program carries its own pictures only.
#include <span>
#include <string_view>

#include "levels/level_config.h"
#include "platform/embed/embedded_file.h"

namespace trassa::levels {

struct LevelWithPictures {
  std::string_view program;  // "level_1": its program and its rows in the art manifest
  const LevelConfig* config;
  std::span<const EmbeddedFile> pictures;
};

std::span<const LevelWithPictures> AllLevelsWithPictures();

}  // namespace trassa::levels
