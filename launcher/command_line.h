// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's two informational options.  The game itself takes no
// arguments: anything else on the command line is ignored and the game
// starts as always.
#include <optional>
#include <span>
#include <string>

namespace trassa::launcher {

// What `trassa --version` (one line) or `trassa --help` (a few) prints,
// without the last line end, when the first argument is exactly one of
// those options; nothing otherwise, and the launcher starts.  `args` are the arguments
// after the program's name.
std::optional<std::string> CommandLineReply(std::span<const char* const> args);

}  // namespace trassa::launcher
