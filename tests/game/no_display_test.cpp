// SPDX-License-Identifier: GPL-3.0-or-later
// Without a display a level must say so and end, instead of racing in one of
// SDL's fallback drivers that put nothing on a screen; with a display that
// only drops its connections for a moment, it must still get its window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/game/level_host.h"
#include "tests/support/dropping_display.h"
#include "tests/support/no_display.h"
#include "tests/support/scratch_home.h"

namespace trassa::game {
namespace {

class NoScreenLevel : public LevelForm {
 public:
  NoScreenLevel() : LevelForm(LevelOptions{.displayMode = TDXDraw::Mode::kWindow}) {}
  // Reached only when the display was set up on a window nobody can see.
  void DXDrawInitialize() override {
    std::fputs("the level set its display up without a screen\n", stderr);
    std::_Exit(2);
  }
};

struct NoDisplayCase {
  const char* name;
  const char* display;  // nullptr: unset
};

class LevelWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(LevelWithoutDisplay, ShowsTheModeErrorAndEndsWithOne) {
  if (trassa::testing::ConsoleDisplayPresent()) GTEST_SKIP() << "a console display device is present";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto level = [] {
    NoScreenLevel form;
    return RunLevelProgram(form);
  };
  EXPECT_EXIT(trassa::testing::RunWithoutDisplay(GetParam().display, level), ::testing::ExitedWithCode(1),
              "Display mode cannot be changed \\(640x480 16bit\\)");
}

INSTANTIATE_TEST_SUITE_P(Displays, LevelWithoutDisplay,
                         ::testing::Values(NoDisplayCase{"None", nullptr},
                                           // An X server that is not there: SDL's X11 driver
                                           // fails and its fallback comes up.
                                           NoDisplayCase{"Unreachable", ":9999"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                           return std::string(info.param.name);
                         });

class ScreenLevel : public LevelForm {
 public:
  ScreenLevel() : LevelForm(LevelOptions{.displayMode = TDXDraw::Mode::kWindow}) {}
  // The display is set up: on the X server, or on a fallback nobody sees.
  void DXDrawInitialize() override {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::fprintf(stderr, "the display is set up on %s\n", driver != nullptr ? driver : "nothing");
    std::_Exit(driver != nullptr && std::strcmp(driver, "x11") == 0 ? 0 : 2);
  }
};

// An X server drops every connection that arrives while it resets, which it
// does when its last client leaves: the program that started this level has
// just ended.  The level waits for it and gets its window there.
TEST(LevelOnResettingDisplay, GetsItsWindowOnceTheServerTakesConnectionsAgain) {
  constexpr int kDrops = 3;
  ::trassa::testing::DroppingDisplay display(kDrops);
  if (!display.Ready()) GTEST_SKIP() << display.Problem();
  ::trassa::testing::TempFolder home("resetting-display");
  ::trassa::testing::DataHomeOverride homeOverride(home.Path());
  // Forked, not started afresh: a fresh start would run this test's set-up
  // again and make a second display.  SDL has not started in this process.
  GTEST_FLAG_SET(death_test_style, "fast");
  const auto level = [] {
    ScreenLevel form;
    RunLevelProgram(form);
    return 3;
  };
  EXPECT_EXIT(trassa::testing::RunOnDisplay(display.Name(), level), ::testing::ExitedWithCode(0),
              "the display is set up on x11");
  EXPECT_EQ(display.Dropped(), kDrops);
}

}  // namespace
}  // namespace trassa::game
