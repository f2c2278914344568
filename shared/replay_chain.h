// SPDX-License-Identifier: GPL-3.0-or-later
// The race's replay on its way down the program chain: each level but the
// last keeps its part in Temp (chain_files.h: ReplayPartFile) when it hands
// the race on, and the last level puts the parts and its own together into
// the whole replay, which the records keep (replays.h).  Neither ever stops
// the race: a part that cannot be written or read means a race without a
// replay.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/replay_file.h"

namespace trassa::shared {

// The launcher, before the chain starts: `replay` as the file at
// `windowsDir` + `file` (kWatchFile, kGhostFile), written as every file of
// the game is.  Raises sys::RunError when it cannot be written.
void PutReplayInTemp(const std::string& windowsDir, std::string_view file, const Replay& replay);

// A level but the last, at its hand-off: `part` (the level as it ends) in
// Temp for the last level.  Never raises: a failure is one line on
// standard error.
void KeepReplayPart(const std::string& windowsDir, const ReplayLevel& part);

// The last level, at its finish: the whole replay of the race whose last
// level is `last`, entered into the records with `value` under `name`.
// Nothing when a part of an earlier level is missing or broken, was
// recorded by another build, or does not follow on (each level starts from
// the clock the one before handed on; the launcher's clean-up leaves no
// part of an earlier race in Temp, and this finds one that a killed race
// left all the same).
std::optional<Replay> AssembleReplay(const std::string& windowsDir, const ReplayLevel& last, const std::string& name,
                                     int value);

}  // namespace trassa::shared
