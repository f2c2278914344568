// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program entry shared by the three race programs.
#include <span>

#include "levels/level_config.h"
#include "platform/embed/embedded_file.h"

namespace trassa::levels {

// Opens the level's full-screen window with its pictures and its sound
// effects and runs it until the level ends; returns the process exit code.
int RunLevel(const LevelConfig& config, std::span<const EmbeddedFile> pictures,
             std::span<const EmbeddedFile> sounds);

}  // namespace trassa::levels
