// SPDX-License-Identifier: GPL-3.0-or-later
// The scrambled form of the records pair beside the launcher, and the two
// routines that turn a records file into it and back.
#pragma once

#include <string>
#include <string_view>

namespace trassa::shared {

// Every character code of a scrambled line is the plain code plus this offset,
// modulo 256; line ends are never shifted.  The value keeps every code from 32
// to 255 (all that a name or a score line holds) off 10 (LF), 13 (CR) and
// 26 (end-of-file mark), so a scrambled file still reads back line for line:
// 32..248 land on 39..255 and 249..255 wrap to 0..6.
inline constexpr int kScrambleOffset = 7;

// Shifts every byte of a line by `offset` modulo 256.
std::string ShiftLine(std::string_view line, int offset);

// Whether a plain line comes back unchanged after ScrambleFile and
// UnscrambleFile: no byte of it may be shifted onto a line end or the
// end-of-file mark.  True for every line the game writes.
bool SurvivesScrambling(std::string_view line);

// Rewrites the text file at `path` in place into its scrambled form.  Every
// line, a last one without line end included, comes out with CR LF.  Works
// through the scratch file path + "temp", which is gone on success.  Each
// rewrite replaces its file as a whole (new file, flushed, renamed over the
// old one), so a failure at any step leaves `path` either as it was or fully
// rewritten.  Raises sys::RunError on the first failing file operation.
void ScrambleFile(const std::string& path);

// The inverse of ScrambleFile, with the same scratch file and guarantees.
void UnscrambleFile(const std::string& path);

}  // namespace trassa::shared
