// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/command_line.h"

#include <string_view>

#include "platform/system/app_identity.h"
#include "platform/system/translation.h"
#include "shared/texts.h"

namespace trassa::launcher {

// Answers from the first argument alone: `--help x` still gives the help, while `x --help` gives
// nothing.
std::optional<std::string> CommandLineReply(std::span<const char* const> args) {
  // Must precede the next line: an empty span has no element 0, and a string_view cannot be built
  // from null.
  if (args.empty() || args[0] == nullptr) return std::nullopt;
  const std::string_view first = args[0];
  if (first == "--version") return std::string("trassa ") + sys::AppVersion();
  // UTF-8, as a terminal expects.
  if (first == "--help") return std::string(sys::Tr(shared::kHelpText));
  return std::nullopt;
}

}  // namespace trassa::launcher
