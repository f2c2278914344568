// SPDX-License-Identifier: GPL-3.0-or-later
// Race times that could not be entered into the records at the finish (the
// records' lock busy, a full disk, a read-only folder), kept in the
// player's private folder until the launcher's next start enters them.
//
// Each kept entry is one file of the private folder's "kept" subfolder:
// the folder of the records it belongs to, its score line and its name.  An
// entry is entered exactly once, however often the entering is killed half
// way: before the update that enters it is made, the entry file notes how
// many entries equal to it (same time, same name) that pair holds; the file
// goes only after that update, and an entry whose pair holds more equal
// entries than it noted was entered before a kill and is only removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/replay_file.h"

namespace trassa::shared {

// The most entries kept at once.
inline constexpr int kKeptLimit = 100;

// Keeps the entry (a score line as ScoreLine makes it, a name as CleanName
// leaves it) for the records pair in `recordsFolder`, in windowsDir's kept
// folder (made private when missing).  Raises sys::RunError when it cannot
// be kept (kKeptLimit entries waiting already: "Disk full").  The race's
// replay, when it has one, is kept beside it (before it: an entry is never
// kept without the replay it had) and stored among the replays when the
// entry is entered; a replay that cannot be kept is one line on standard
// error and keeps the entry all the same.
void KeepEntry(const std::string& windowsDir, const std::string& recordsFolder, const std::string& scoreLine,
               const std::string& name, const std::optional<Replay>& replay = std::nullopt);

// Launcher start, while no race runs (it holds the race lock): enters every
// kept entry into its pair, each under that pair's exclusive lock, and
// removes it.  An entry that still cannot be entered stays kept; the
// returned texts (code page) say why, one per such entry.  Never raises.
std::vector<std::string> EnterKeptEntries(const std::string& windowsDir);

// The player's notice that the time was kept: `error` (the update's error,
// code page) with the promise that the next start enters it.  Code page.
std::string KeptNotice(const std::string& error);

}  // namespace trassa::shared
