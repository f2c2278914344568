// SPDX-License-Identifier: GPL-3.0-or-later
// Without a display a level must say so and end, instead of racing in one of
// SDL's fallback drivers that put nothing on a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/game/level_host.h"
#include "tests/support/no_display.h"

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

}  // namespace
}  // namespace trassa::game
