// SPDX-License-Identifier: GPL-3.0-or-later
// Without any display the launcher must say so and end, instead of running
// its loop on one of SDL's drivers that put nothing on a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "tests/support/no_display.h"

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

}  // namespace
}  // namespace trassa::ui
