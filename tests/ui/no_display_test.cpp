// Without any display the launcher must say so and end, instead of running
// its loop on one of SDL's drivers that put nothing on a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

namespace trassa::ui {
namespace {

// Runs in a fresh copy of this test program (the threadsafe death-test
// style re-executes it), so SDL starts here for the first time.
[[noreturn]] void RunWithoutDisplay() {
  ::unsetenv("SDL_VIDEODRIVER");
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

TEST(NoDisplay, TheWindowFailureGoesToTheErrorBoxAndTheLoopDoesNotRun) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display device is present";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutDisplay(), ::testing::ExitedWithCode(0), "Cannot open the window: no display");
}

}  // namespace
}  // namespace trassa::ui
