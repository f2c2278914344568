// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own controller layouts (platform code only: the levels' and
// the launcher's controller support): a file in the usual
// gamecontrollerdb.txt format, read by our file layer and handed to SDL from
// memory, so that SDL never opens what stands at the path.
#include <cstddef>
#include <string>
#include <string_view>

namespace trassa::sys {

struct FileHead;

// The name of the player's layout file in the per-user folder.
inline constexpr const char* kControllerMappingsFile = "gamecontrollerdb.txt";

// The most of a layout file that is read: the database of every known pad
// is well under half of it.
inline constexpr std::size_t kControllerLayoutsCap = 1024 * 1024;

// The part of a layout file's first bytes that is used: all of them when
// the file ended there; of a longer file only the lines that end within the
// cap (a line cut at the cap describes no pad), the rest is left unread.
std::string_view UsableLayouts(const FileHead& head);

// Adds the layouts in `text` to SDL's, as SDL takes a database file: only
// lines whose "platform:" field names this platform, each replacing an
// earlier one of the same pad, none replacing one that SDL_GAMECONTROLLERCONFIG
// gave.  The game controller support must be running.  Returns how many
// layouts SDL took.
int AddLayouts(std::string_view text);

struct LayoutFile {
  int added = 0;  // layouts SDL took
  // Why the file, or the part of it past the cap, was not read, naming the
  // file; empty when it was read whole or is not there.
  std::string problem;
};

// Reads the layout file at `path` (at most kControllerLayoutsCap bytes;
// only a regular file, never through a link, never waiting on a FIFO) and
// adds its layouts; of a longer file those of the lines within the cap.
LayoutFile AddLayoutsFromFile(const std::string& path);

// The per-user layout file (WindowsDir() + "/" + kControllerMappingsFile),
// added to what SDL knows already.  A file that is missing, unreadable or
// holds nothing usable adds nothing; one that is no regular file or too
// long is named on standard error.  A per-user folder that may not be used
// holds no layouts either.
void AddPlayerControllerLayouts();

}  // namespace trassa::sys
