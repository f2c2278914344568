// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/level_program.h"

#include <cstdio>
#include <string>

#include "levels/level_form.h"
#include "levels/replay_run.h"
#include "platform/audio/speaker.h"
#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "platform/system/session_bus.h"
#include "platform/system/settings.h"
#include "platform/system/translation.h"
#include "shared/chain_files.h"
#include "shared/race_lock.h"
#include "shared/replay_file.h"
#include "shared/texts.h"

namespace trassa::levels {

namespace {

// How this level runs, as the launcher set the race up: a watch file in
// Temp means the race is a replay watched (whatever the file holds: a race
// is never recorded from it); else the player races, recorded, against the
// best run when the launcher left one.
void ChooseRun(const LevelConfig& config, FormOptions& options) {
  std::string windowsDir;
  try {
    windowsDir = sys::WindowsDir();
  } catch (const sys::RunError&) {
    // FormCreate meets the same error and shows it.
    options.record = true;
    return;
  }
  if (sys::FileExists(windowsDir + std::string(shared::kWatchFile))) {
    options.kind = RunKind::kWatch;
    const std::optional<shared::Replay> replay = shared::ReadReplayFile(windowsDir + std::string(shared::kWatchFile));
    const std::optional<game::RaceTape> tape =
        replay && shared::ReplayFits(*replay) ? TapeOfLevel(*replay, config.number) : std::nullopt;
    if (!tape) {
      // Nothing drives the level then; Esc leaves.
      sys::ShowErrorBox(std::string(sys::Tr(shared::kReplayUnreadableText)));
      return;
    }
    options.tape = *tape;
    options.watchedName = sys::Cp1251ToUtf8(replay->name);
    return;
  }
  options.record = true;
  options.ghostShown = sys::LoadSettings().ghost;
  const std::optional<shared::Replay> best = shared::ReadReplayFile(windowsDir + std::string(shared::kGhostFile));
  if (!best || !shared::ReplayFits(*best)) return;
  for (const shared::ReplayLevel& level : best->levels) {
    if (level.number != config.number) continue;
    if (std::optional<game::RaceTape> tape = game::DecodeTape(level.tape)) options.ghost = GhostRun{*tape, level.start};
  }
}

}  // namespace

int RunLevel(const LevelConfig& config, std::span<const EmbeddedFile> pictures,
             std::span<const EmbeddedFile> sounds) {
  // Before anything else opens a descriptor: the race lock the previous
  // program handed on waits at descriptor 3.  A level started beside a race
  // it is not part of refuses, and touches none of that race's files.
  const bool joined = shared::JoinRace();
  // Before any other thread, and before the first text is shown.
  sys::DeclineSessionBusLaunch();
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
  ChooseRun(config, options);
  TForm1 form(config, options);
  return game::RunLevelProgram(form);
}

}  // namespace trassa::levels
