// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a folder, and a plain folder of the game's own data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trassa::sys {

// The names of the entries of the folder at `path` ("." and ".." left out),
// in no particular order; none when the folder does not exist.  The folder
// is opened without following a link at its last component.  Raises
// RunError when it cannot be read.
std::vector<std::string> ListFolder(std::string_view path);

// Makes the folder at `path` (mode 0755 less the umask) unless a folder is
// there; a link standing there is never followed ("File access denied").
// Raises RunError when it cannot be made.
void MakeFolder(std::string_view path);

}  // namespace trassa::sys
