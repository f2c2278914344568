// SPDX-License-Identifier: GPL-3.0-or-later
// A program started where no display can be reached, for the tests that
// make sure the programs say so and end.  Each runs in a death test's child:
// the threadsafe style re-executes the test program, so SDL starts there
// for the first time.
#pragma once

#include <functional>
#include <string>

namespace trassa::testing {

// Where SDL could find a screen without any X server (a console display
// device): the tests skip there.
bool ConsoleDisplayPresent();

// Leaves SDL's video driver to SDL, sets DISPLAY to `display` (unset for
// nullptr), unsets WAYLAND_DISPLAY, runs `program` and ends the process
// with its result, without running anything at exit.
[[noreturn]] void RunWithoutDisplay(const char* display, const std::function<int()>& program);

// The same on a display that is there but may not answer at once (a
// DroppingDisplay): DISPLAY set to `display`, and every error box's message
// printed on standard error instead of shown, since a real box would wait
// on that display for a click nobody gives.
[[noreturn]] void RunOnDisplay(const std::string& display, const std::function<int()>& program);

}  // namespace trassa::testing
