// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's screenshots go: the desktop's pictures folder, a folder
// of the game's in it, a new file named by the date and time.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace trassa::sys {

// The desktop's folder for the player's pictures, as `xdg-user-dir PICTURES`
// names it: XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config), "$HOME/…" or an absolute path; ~/Pictures where the file or
// the line is missing or holds neither.  No trailing separator.
std::string PicturesFolder();

// Saves the bytes of a PNG file as a new screenshot:
// PicturesFolder()/`folderName`/"YYYY-MM-DD HH-MM-SS.png" for `when` in local
// time, " (2)", " (3)" … before ".png" where that name is taken (an empty
// `folderName`: the pictures folder itself); the folders are made where
// missing.  Never overwrites a file, and writes atomically
// (file_ops.h WriteNewFile).  Returns the file's path; on failure (no bytes
// given, a folder that cannot be made or written) nothing is written, one
// line goes to standard error and the result is empty.  Never raises: a
// screenshot is never worth an error box.
std::optional<std::string> SaveScreenshot(std::string_view folderName, std::string_view pngBytes,
                                          std::time_t when = std::time(nullptr));

}  // namespace trassa::sys
