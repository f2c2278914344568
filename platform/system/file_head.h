// SPDX-License-Identifier: GPL-3.0-or-later
// The first bytes of a file, for a reader that takes a small file whole (a
// file the game did not make and hands to a library from memory).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trassa::sys {

struct FileHead {
  std::string bytes;   // at most the cap asked for
  bool whole = false;  // the file ended within the cap
};

// Reads at most `cap` bytes from the start of the file at `path` (taken as
// it is, no case-insensitive search), opened as every file of the game is:
// a regular file only, never through a link, never waiting on a FIFO.  The
// reading stops at the cap whatever the file's size.  Raises RunError ("File
// not found", "File access denied", ...) when the file cannot be read.
FileHead ReadFileHead(std::string_view path, std::size_t cap);

}  // namespace trassa::sys
