// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/no_display.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace trassa::testing {

bool ConsoleDisplayPresent() { return std::filesystem::exists("/dev/dri"); }

void RunWithoutDisplay(const char* display, const std::function<int()>& program) {
  ::unsetenv("SDL_VIDEODRIVER");
  if (display != nullptr) {
    ::setenv("DISPLAY", display, 1);
  } else {
    ::unsetenv("DISPLAY");
  }
  ::unsetenv("WAYLAND_DISPLAY");
  std::_Exit(program());
}

}  // namespace trassa::testing
