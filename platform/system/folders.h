// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folder, private folders, and the current folder.
#pragma once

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

// Makes the folder at `path` private as WindowsDir() makes its folders:
// afterwards it exists, is this account's, has mode 0700 and holds nothing
// another account could have put there.  A link of ours standing for it is
// followed; a link or a folder of another account raises RunError, as does
// something in the way that cannot be removed.
void MakePrivateFolder(const std::string& path);

// Whether this process may add files to the folder at `path`: it may write
// it and pass through it, as the effective account.
bool FolderWritable(const std::string& path);

// The process's current folder, of any length, without trailing separator.
std::string CurrentDir();

}  // namespace trassa::sys
