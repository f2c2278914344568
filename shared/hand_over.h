// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over files in the Temp folder that carry a race from the launcher
// through the three levels: "buft.dat" (player name and race clock) and
// "curd.dat" (the launcher's folder).  Each path is the per-user folder
// joined with the literal of the program that names it (chain_files.h);
// every failing file operation raises sys::RunError with the runtime's
// message.
#pragma once

#include <string>
#include <string_view>

#include "shared/chain_files.h"

namespace trassa::shared {

// The largest clock a hand-over file may carry: seconds and ticks as a
// clock shows them, and as many minutes as a score line can still hold
// after three levels.  A larger value is refused like a malformed number.
inline constexpr int kMaxClockMinutes = 9999;
inline constexpr int kMaxClockSeconds = 59;
inline constexpr int kMaxClockTicks = 59;

// Launcher, new game: creates the hand-over file empty and closes it, then
// appends the (cleaned) name with a line end.
void WriteNameHandOver(const std::string& windowsDir, std::string_view name);

// Launcher, new game: the file naming the launcher's folder, with a line end.
void WriteLauncherFolder(const std::string& windowsDir, std::string_view folder);

// level_2 and level_3 start: reads the level's hand-over file, line 1 into
// playerName and lines 2 to 4 as decimal whole numbers into the clock.  Each
// output is assigned as soon as its line has been read, so after a failure the
// fields before the failing line hold their values and the rest are untouched.
void ReadHandOver(const std::string& windowsDir, const LevelFiles& files, std::string& playerName,
                  int& clockMinutes, int& clockSeconds, int& clockTicks);

// level_3 finish: the first line of the file naming the launcher's folder.
// An empty or relative folder, which would put the records somewhere the
// launcher never looks, raises "Path not found".
std::string ReadLauncherFolder(const std::string& windowsDir, const LevelFiles& files);

}  // namespace trassa::shared
