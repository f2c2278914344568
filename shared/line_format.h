// SPDX-License-Identifier: GPL-3.0-or-later
// How the chain's line files carry names and numbers, and the bounds that
// keep every line read from them small whatever a file holds.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "platform/system/text_file.h"

namespace trassa::shared {

inline constexpr std::string_view kLineEnd = "\r\n";

// A name is kept up to this many bytes: far more than anyone types, and
// what a line of a hostile file costs at most.
inline constexpr std::size_t kNameLimit = 1024;
// A number line longer than this is refused like any other malformed number
// (an int has ten digits; the rest would be leading zeros).
inline constexpr std::size_t kNumberLineLimit = 255;

// A name as it may travel in the line files: every code below 32 is dropped
// (CR, LF and 26 would split or end the file, and the three codes that the
// records' scrambling shifts onto them would do the same beside the
// launcher; the launcher's edit never produces any of them), and the name
// is cut at kNameLimit.  Everything else is kept.
std::string CleanName(std::string_view name);

// The next line of `file` as a name (at most kNameLimit bytes of it).
std::string ReadNameLine(sys::TextFile& file);
// The next line of `file` as a decimal whole number of at most `max`;
// anything else raises the conversion's RunError, which quotes a short,
// printable beginning of the line.
int ReadNumberLine(sys::TextFile& file, int max = std::numeric_limits<int>::max());

}  // namespace trassa::shared
