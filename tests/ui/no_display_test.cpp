// SPDX-License-Identifier: GPL-3.0-or-later
// Without any display the launcher must say so and end, instead of running
// its loop on one of SDL's drivers that put nothing on a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

namespace trassa::ui {
namespace {

// Runs in a fresh copy of this test program (the threadsafe death-test
// style re-executes it), so SDL starts here for the first time.
[[noreturn]] void RunWithoutDisplay(const char* display) {
  ::unsetenv("SDL_VIDEODRIVER");
  if (display)
    ::setenv("DISPLAY", display, 1);
  else
    ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  Form form;
  form.SetClientSize(60, 40);
  // Reached only when the loop runs with a window nobody can see.
  Timer guard;
  guard.SetInterval(300);
  guard.OnTimer = [] {
    std::fputs("the loop ran without a display\n", stderr);
    std::_Exit(2);
  };
  guard.SetEnabled(true);
  const bool shown = App().Run(form);
  std::_Exit(shown ? 1 : 0);
}

struct NoDisplayCase {
  const char* name;
  const char* display;  // nullptr: unset
  const char* message;
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, TheWindowFailureGoesToTheErrorBoxAndTheLoopDoesNotRun) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display device is present";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutDisplay(GetParam().display), ::testing::ExitedWithCode(0), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    ::testing::Values(NoDisplayCase{"None", nullptr, "Cannot open the window: no display \\(neither"},
                      // An X server that is not there: SDL's X11 driver fails and
                      // the same fallback would come up.
                      NoDisplayCase{"Unreachable", ":9999", "Cannot open the window: no display could be reached"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trassa::ui
