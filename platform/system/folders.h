// SPDX-License-Identifier: GPL-3.0-or-later
// The system folder and the current folder.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace trassa::sys {

// The per-user system folder: $XDG_DATA_HOME/trassa, or
// $HOME/.local/share/trassa when XDG_DATA_HOME is unset or not absolute.
// It and its "Temp" subfolder are created with mode 0700 when missing, and
// made private again when they exist with wider permissions, so no other
// account can plant a program there. Whatever another account put into
// either of them is removed at every call (and, in a folder found open to
// others, every link and every entry others could write to), so nothing in
// them is trusted that the player's own programs did not make. No trailing
// separator. Programs append their own literals ("\\Temp\\buft.dat",
// "/Temp/Level_2.exe"). Raises RunError when the folder, or a link standing
// for it, belongs to another account, or something that cannot be removed
// is in the way.
std::string WindowsDir();

// Where the records pair of the game in `gameFolder` (the launcher's own
// folder) is kept, without trailing separator.  A game folder this player
// can write keeps its pair, as always: `gameFolder` itself is returned and
// nothing else happens.  One the player cannot write (an installed game)
// keeps it in the per-user folder instead: WindowsDir() + "/records",
// created with mode 0700 when missing; each of `pairNames` that is missing
// there is first copied from `gameFolder` (the shipped empty pair), and one
// that exists is left alone.  A failed copy is not reported: the pair's
// readers then fail on the missing file as they would beside the launcher.
// Raises RunError as WindowsDir() does.
std::string RecordsDir(const std::string& gameFolder, std::span<const std::string_view> pairNames);

// The process's current folder, of any length, without trailing separator.
std::string CurrentDir();

}  // namespace trassa::sys
