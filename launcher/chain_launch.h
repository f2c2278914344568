// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the program chain from the launcher: a race (the name card) or a
// race's replay watched (the records panel).  Both take the race lock,
// install the level programs into Temp, end the launcher, write the name
// into the hand-over and start level_1, which takes the lock over; what
// differs is what `prepare` adds to Temp in between.
#include <functional>
#include <string>

namespace trassa::launcher {

class TForm1;

// Called once the name is handed over, before level_1 starts, with the
// per-user folder and the launcher's folder.
using PrepareChain = std::function<void(const std::string& windowsDir, const std::string& currentDir)>;

// A race already running, a program of the race (a level's file, the
// launcher) that another account could change (sys::RequireSafeProgram), a
// program copy that fails, or a level_1 that cannot run, is reported in the
// error box and the launcher stays open (the attempt's files removed); a
// failing file step in between ends the handler with its error, so no level
// starts, and the launcher ends all the same.  A watch file or a best run
// left in Temp from before is removed first: only `prepare` says what the
// chain is.
void StartChain(TForm1& form, const std::string& nameCp1251, const PrepareChain& prepare);

}  // namespace trassa::launcher
