// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `trassa --check-replay FILE`: plays the replay in FILE through the race's
// three levels without a window, as fast as the machine runs, and compares
// the total time it reaches with the one the replay entered the records
// with.
#include <cstdio>
#include <string>

namespace trassa::launcher {

// Prints the reproduced and the recorded time to `out` and returns 0 when
// they are equal, 1 when not (or the race does not finish); a file that is
// not a replay this build can play is one line on `err` and 2.
int CheckReplayFile(const std::string& file, std::FILE* out, std::FILE* err);

}  // namespace trassa::launcher
