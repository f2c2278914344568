// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/no_display.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/system/error_box.h"

namespace trassa::testing {

// Sets up the environment from which SDL picks a video driver, then runs a program and ends the
// process with its result. RunOnDisplay only adds an error-box hook before it hands over to
// RunWithoutDisplay.
bool ConsoleDisplayPresent() { return std::filesystem::exists("/dev/dri"); }

void RunWithoutDisplay(const char* display, const std::function<int()>& program) {
  ::unsetenv("SDL_VIDEODRIVER");
  if (display != nullptr) {
    ::setenv("DISPLAY", display, 1);
  } else {
    ::unsetenv("DISPLAY");
  }
  ::unsetenv("WAYLAND_DISPLAY");
  // _Exit skips static destructors and exit handlers, and need not flush buffered output.
  std::_Exit(program());
}

void RunOnDisplay(const std::string& display, const std::function<int()>& program) {
  sys::SetErrorBoxHook([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
  RunWithoutDisplay(display.c_str(), program);
}

}  // namespace trassa::testing
