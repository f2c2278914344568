// SPDX-License-Identifier: GPL-3.0-or-later
// What each level's close handler does with the files once the race is
// finished, one function per hand-off (levels' HandOff): the hand-over to the
// next level, or, after the last level, the entry into the records.  Each
// raises seconds and ticks below 10 to 10 first and writes the raised values
// back into the caller's clock, as the carried time itself changes.  The
// first failing file operation raises sys::RunError; the caller then starts
// nothing.  Paths are the per-user folder joined with the level's literals
// (chain_files.h).  Starting the next program is the caller's business.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shared/chain_files.h"
#include "shared/replay_file.h"

namespace trassa::shared {

// Raises seconds, then ticks, to 10 where below.
void RaiseClock(int& clockSeconds, int& clockTicks);

// Appends minutes and seconds with line ends and ticks without one to the
// hand-over file, which must exist (it holds the name).
void AppendClock(const std::string& windowsDir, const LevelFiles& files, int clockMinutes,
                 int& clockSeconds, int& clockTicks);

// Replaces the hand-over file with exactly four lines, name, minutes,
// seconds and ticks, the last without a line end.
void RewriteHandOver(const std::string& windowsDir, const LevelFiles& files,
                     const std::string& playerName, int clockMinutes, int& clockSeconds,
                     int& clockTicks);

// Enters the race into the records: reads the launcher's folder from the
// level's folder file first (so a missing or unusable one changes nothing),
// then, holding the exclusive lock on the pair in that folder, brings the
// plain pair in Temp up to date with the pair there (another player's race
// may have ended meanwhile), appends the score line and the name to it,
// sorts it and replaces the scrambled pair beside the launcher as one unit.
// Two races that finish at once thus both land, each name with its time.
// When the records cannot be updated (their lock busy, a full disk, a
// read-only folder, a failing disk: errors of the records' place, not a
// working file of the race gone missing or broken), the entry is kept (KeepEntry) for the launcher's next
// start, and the error raised is the player's notice of that (KeptNotice);
// one that cannot even be kept raises the update's own error.  A missing or
// unusable folder file raises before anything, and keeps nothing.
//
// The race's replay is asked of `replay` only once the records hold the
// entry, and stored beside them under the same lock (StoreReplay, which
// also prunes); or, when the entry is kept, kept beside it and stored when
// the entry is entered.  Nothing of the replay can stop, undo or hold back
// the records: whatever fails of it is one line on standard error.
using RaceReplay = std::function<std::optional<Replay>()>;
void EnterRecords(const std::string& windowsDir, const LevelFiles& files, const std::string& playerName,
                  int clockMinutes, int& clockSeconds, int& clockTicks, const RaceReplay& replay = {});

}  // namespace trassa::shared
