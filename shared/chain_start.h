// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the chain's next race program, which the race start installed
// into Temp as a copy of the game folder's own.
#pragma once

#include <string>
#include <string_view>

namespace trassa::shared {

// Starts windowsDir + `inTemp`.  Where Temp lies on a file system that does
// not allow programs to run (mounted noexec), the program is started from
// the game folder instead: the current folder + `inGameFolder`, the file the
// copy in Temp was made from.  That keeps every rule of the chain: the
// copies and hand-over files stay in Temp, where the levels read, delete and
// write them; the started program inherits the current folder (it starts
// the launcher there) and the race lock.  A program missing from the game
// folder starts nothing, silently, as a missing launcher does.  Raises
// sys::StartError when the program cannot run; when neither place can run
// it, the message names both.
void StartFromTemp(const std::string& windowsDir, std::string_view inTemp, std::string_view inGameFolder);

}  // namespace trassa::shared
