// SPDX-License-Identifier: GPL-3.0-or-later
// Without any display the launcher must say so and end, instead of running
// its loop on one of SDL's drivers that put nothing on a screen; with a
// display that only drops its connections for a moment, its window opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "tests/support/dropping_display.h"
#include "tests/support/no_display.h"
#include "tests/support/scratch_home.h"

namespace trassa::ui {
namespace {

// The launcher's loop on a small form: 0 when the window failed, 1 when it
// was shown; 2 when the loop ran with a window nobody can see.
int RunSmallForm() {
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
  return App().Run(form) ? 1 : 0;
}

struct NoDisplayCase {
  const char* name;
  const char* display;  // nullptr: unset
  const char* message;
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, TheWindowFailureGoesToTheErrorBoxAndTheLoopDoesNotRun) {
  if (trassa::testing::ConsoleDisplayPresent()) GTEST_SKIP() << "a console display device is present";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(trassa::testing::RunWithoutDisplay(GetParam().display, RunSmallForm), ::testing::ExitedWithCode(0),
              GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    ::testing::Values(NoDisplayCase{"None", nullptr, "Cannot open the window: no display \\(neither"},
                      // An X server that is not there: SDL's X11 driver fails and
                      // the same fallback would come up.
                      NoDisplayCase{"Unreachable", ":9999", "Cannot open the window: no display could be reached"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

// The launcher that level_3 starts at the finish comes up while the X
// server resets (the level was its last client), which drops every
// connection meanwhile: the launcher waits for it and opens its window.
TEST(LauncherOnResettingDisplay, OpensItsWindowOnceTheServerTakesConnectionsAgain) {
  constexpr int kDrops = 3;
  ::trassa::testing::DroppingDisplay display(kDrops);
  if (!display.Ready()) GTEST_SKIP() << display.Problem();
  ::trassa::testing::TempFolder home("resetting-display");
  ::trassa::testing::DataHomeOverride homeOverride(home.Path());
  // Forked, not started afresh: a fresh start would run this test's set-up
  // again and make a second display.  SDL has not started in this process.
  GTEST_FLAG_SET(death_test_style, "fast");
  const auto launcher = [] {
    Form form;
    form.SetClientSize(60, 40);
    Timer shown;
    shown.SetInterval(100);
    shown.OnTimer = [] {
      const char* driver = SDL_GetCurrentVideoDriver();
      std::fprintf(stderr, "the loop runs on %s\n", driver != nullptr ? driver : "nothing");
      std::_Exit(driver != nullptr && std::strcmp(driver, "x11") == 0 ? 0 : 2);
    };
    shown.SetEnabled(true);
    App().Run(form);
    return 3;
  };
  EXPECT_EXIT(trassa::testing::RunOnDisplay(display.Name(), launcher), ::testing::ExitedWithCode(0),
              "the loop runs on x11");
  EXPECT_EQ(display.Dropped(), kDrops);
}

}  // namespace
}  // namespace trassa::ui
