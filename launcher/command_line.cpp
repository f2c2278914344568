// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/command_line.h"

#include <string_view>

#include "platform/system/app_identity.h"
#include "platform/system/translation.h"

namespace trassa::launcher {

std::optional<std::string> CommandLineReply(std::span<const char* const> args) {
  if (args.empty() || args[0] == nullptr) return std::nullopt;
  const std::string_view first = args[0];
  if (first == "--version") return std::string("trassa ") + sys::AppVersion();
  if (first == "--help")
    // UTF-8, as a terminal expects.
    return std::string(
        sys::Tr("Usage: trassa [--help | --version] -- starts the motorcycle racing game «Трасса» "
                "(see man 6 trassa)."));
  return std::nullopt;
}

}  // namespace trassa::launcher
