// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/level_program.h"

#include <string>

#include "levels/level_form.h"
#include "platform/audio/speaker.h"
#include "platform/system/error_box.h"
#include "platform/system/settings.h"
#include "platform/system/translation.h"
#include "shared/race_lock.h"
#include "shared/texts.h"

namespace trassa::levels {

int RunLevel(const LevelConfig& config, std::span<const EmbeddedFile> pictures,
             std::span<const EmbeddedFile> sounds) {
  // Before anything else opens a descriptor: the race lock the previous
  // program handed on waits at descriptor 3.  A level started beside a race
  // it is not part of refuses, and touches none of that race's files.
  const bool joined = shared::JoinRace();
  // Before any other thread, and before the first text is shown.
  sys::UseLanguage();
  if (!joined) {
    sys::ShowErrorBox(std::string(sys::Tr(shared::kRaceRunningText)));
    return 1;
  }
  // Outlives everything that changes a setting (F2, Alt+Enter), and makes
  // what is still waiting when the level ends.
  sys::SettingsWriter settingsWriter;
  sys::WriteSettingsIfMissing();
  // Opened first, so the first frame already has its sound; without a
  // device it is silent and the race is the same.
  audio::Speaker speaker("level_" + std::to_string(config.number), sounds);
  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kWindow;
  options.level.windowTitle = shared::LevelWindowTitle(config.number);
  options.level.screenshotFolder = std::string(sys::Tr(shared::kGameName));
  options.pictures = pictures;
  options.sound = &speaker;
  TForm1 form(config, options);
  return game::RunLevelProgram(form);
}

}  // namespace trassa::levels
