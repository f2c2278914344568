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
// "/Temp/Level_2.exe"). The path up to it is walked from the root, each
// folder opened without following a link: a part that belongs to another
// account (root's are fine), or that others may write to without the sticky
// bit, raises RunError naming it ("Unsafe folder /home/a/.local: it belongs
// to another account"); a link of this account or root is followed, one of
// another account raises too.  Missing parts are made with mode 0700.
// Raises RunError as well when the folder, or a link standing for it,
// belongs to another account, or something that cannot be removed is in
// the way.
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

// Whether `path` names a folder (a link to one is not followed).
bool IsFolder(const std::string& path);

// Removes the entry at `path`, whatever it is: a file, a link (never
// followed) or a folder with everything in it.  Nothing there is no error.
// Raises RunError when something cannot be removed.
void RemoveEntryAt(const std::string& path);

// The process's current folder, of any length, without trailing separator.
std::string CurrentDir();

}  // namespace trassa::sys
