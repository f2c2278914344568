// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace trassa::sys {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void DeclineSessionBusLaunch() {
  if (Set("DBUS_SESSION_BUS_ADDRESS")) return;
  // The user session's bus, which the library finds by itself.
  if (Set("XDG_RUNTIME_DIR")) {
    struct stat status {};
    const std::string bus = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    if (::stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace trassa::sys
