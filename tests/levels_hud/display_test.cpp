// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen display as pixels on the RGB565 back surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/hud_text.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels::hudtest {
namespace {

using testing::AllLevels;
using testing::Box;
using testing::CountColour;
using testing::LevelName;
using testing::PixelOf;
using testing::SandboxedLevel;
using testing::ShowsText;
using testing::Snapshot;
using testing::TextBox;
using testing::TextLook;

using game::Rgb;
using game::ToRgb565;

TEST(LifeBar, LinesAndFrameFor0_37And100Lives) {
  for (const LevelConfig* level : AllLevels()) {
    for (int lives : {0, 37, 100, -4}) {
      SCOPED_TRACE(LevelName(*level) + " lives " + std::to_string(lives));
      SandboxedLevel run(*level);
      run.state().Lives = lives;
      run.DrawDisplayOnly();
      const auto shot = Snapshot(run.form.DXDraw);
      const std::uint16_t red = ToRgb565(game::clRed);
      for (int x = 11; x <= 110; ++x) {
        const int unit = x - 10;
        for (int y = 449; y <= 465; ++y) {
          std::uint16_t expected = 0;
          if (y >= 450 && y < 465) {
            if (unit <= lives)
              expected = ToRgb565(Rgb(static_cast<std::uint8_t>(unit + 155), static_cast<std::uint8_t>(unit), 0));
            else if (x <= 109 && (y == 450 || y == 464 || x == 11 || x == 109))
              expected = red;
          }
          ASSERT_EQ(PixelOf(shot, x, y), expected) << "at " << x << "," << y;
        }
      }
      // Nothing left of the bar.
      for (int y = 449; y <= 465; ++y) EXPECT_EQ(PixelOf(shot, 10, y), 0) << y;
    }
  }
}

TEST(LifeBar, ColoursRunFromDarkRedToOrange) {
  SandboxedLevel run(Level1Config());
  run.state().Lives = 100;
  run.DrawDisplayOnly();
  EXPECT_EQ(run.form.DXDraw.Pixel(11, 455), ToRgb565(Rgb(156, 1, 0)));
  EXPECT_EQ(run.form.DXDraw.Pixel(110, 455), ToRgb565(Rgb(255, 100, 0)));
  EXPECT_EQ(run.form.DXDraw.Pixel(111, 455), 0);
}

// Upper lines brighter towards the box, lower ones darker away from it; the
// first lower line lies over the box's bottom edge.
TEST(FireHint, BoxAndGradientLinesInTheShootingLevel) {
  SandboxedLevel run(Level3Config());
  run.DrawDisplayOnly();
  const auto shot = Snapshot(run.form.DXDraw);
  const int upper[] = {80, 130, 180, 230};
  const int lower[] = {236, 186, 136, 86};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const std::uint16_t up = ToRgb565(Rgb(static_cast<std::uint8_t>(upper[i - 1]), 0, 0));
    const std::uint16_t down = ToRgb565(Rgb(static_cast<std::uint8_t>(lower[i - 1]), 0, 0));
    EXPECT_NE(PixelOf(shot, 515 + i - 1, 438 + i), up);
    for (int x = 515 + i; x < 581 - i; ++x) ASSERT_EQ(PixelOf(shot, x, 438 + i), up) << x;
    EXPECT_NE(PixelOf(shot, 581 - i, 438 + i), up);
    EXPECT_NE(PixelOf(shot, 520 - i - 1, 455 + i), down);
    for (int x = 520 - i; x < 576 + i; ++x) ASSERT_EQ(PixelOf(shot, x, 455 + i), down) << x;
    EXPECT_NE(PixelOf(shot, 576 + i, 455 + i), down);
  }
  // The box's top edge lies under the fourth upper line, its bottom edge
  // under the first lower one; its left edge shows between them.
  const std::uint16_t red = ToRgb565(game::clRed);
  for (int y = 443; y <= 455; ++y) EXPECT_EQ(PixelOf(shot, 520, y), red) << y;
  EXPECT_EQ(PixelOf(shot, 519, 450), 0);
}

TEST(FireHint, AbsentWhereTheLevelDoesNotShoot) {
  for (const LevelConfig* level : {AllLevels()[0], AllLevels()[1]}) {
    SCOPED_TRACE(LevelName(*level));
    SandboxedLevel run(*level);
    run.DrawDisplayOnly();
    const auto shot = Snapshot(run.form.DXDraw);
    const Box area{500, 436, 600, 462};
    for (int red : {80, 130, 180, 230, 236, 186, 136, 86, 255})
      EXPECT_EQ(CountColour(shot, area, Rgb(static_cast<std::uint8_t>(red), 0, 0)), 0) << red;
    EXPECT_EQ(CountColour(shot, area, game::clWhite), 0);
  }
}

// Where each level puts its texts, written out here rather than read from the
// level's table, so a wrong place in the table shows.
struct TextPlaces {
  int fpsX, fpsY;
  int clockX;  // label at y 435, value at y 450
  bool fireHint;
};
TextPlaces PlacesOf(int level) {
  switch (level) {
    case 1: return {600, 435, 550, false};
    case 2: return {600, 435, 550, false};
    default: return {600, 460, 420, true};
  }
}

std::vector<TextLook> ExpectedTexts(const LevelConfig& c, const RaceState& s, bool withFps, int fps) {
  const game::TColor y = game::clYellow;
  const TextPlaces at = PlacesOf(c.number);
  std::vector<TextLook> texts = {
      {10, 435, kLifeLabel, 8, false, y},
      {at.clockX, 435, kClockLabel, 8, false, y},
      {230, 435, kDistanceLabel, 8, false, y},
      {230, 450, DistanceText(s.DistanceLeft), 9, true, y},
      {at.clockX, 450, ClockText(s.ClockMinutes, s.ClockSeconds, s.ClockTicks), 9, true, y},
  };
  if (withFps) texts.push_back({at.fpsX, at.fpsY, std::to_string(fps), 8, false, y});
  // The hint's box and lines are drawn over its text.
  if (at.fireHint) texts.push_back({522, 443, kFireHintText, 9, true, game::clWhite, 456, game::clRed});
  return texts;
}

// Every text is where it belongs, in its font and colour, and no yellow or
// white pixel is drawn anywhere else on the screen.
TEST(DisplayTexts, EachTextInItsBoxAndNothingElse) {
  struct Case {
    bool showFps;
    int fps;
    std::int32_t distance;
    std::int32_t minutes, seconds, ticks;
  };
  const Case cases[] = {{false, 0, 1200, 0, 0, 0}, {true, 0, 1, 2, 5, 37}, {true, 734, 0, 10, 59, 9},
                        {false, 734, -3, 123, 4, 0}};
  for (const LevelConfig* level : AllLevels()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(LevelName(*level) + " distance " + std::to_string(c.distance));
      SandboxedLevel run(*level);
      RaceState& s = run.state();
      s.ShowFps = c.showFps;
      run.form.DXTimer.FrameRateOverride = c.fps;
      s.DistanceLeft = c.distance;
      s.DistanceTicks = 0;  // no metre taken in this frame
      s.ClockMinutes = c.minutes;
      s.ClockSeconds = c.seconds;
      s.ClockTicks = c.ticks;
      const RaceState drawn = s;
      run.DrawDisplayOnly();
      const auto shot = Snapshot(run.form.DXDraw);
      const auto texts = ExpectedTexts(run.form.config, drawn, c.showFps, c.fps);
      std::vector<std::uint8_t> covered(shot.size(), 0);
      for (const TextLook& text : texts) {
        EXPECT_TRUE(ShowsText(run.form, shot, text)) << text.text;
        const Box b = TextBox(run.form, text);
        for (int y = b.y1; y < std::min(b.y2, game::kScreenHeight); ++y)
          for (int x = b.x1; x < std::min(b.x2, game::kScreenWidth); ++x)
            covered[static_cast<std::size_t>(y) * game::kScreenWidth + static_cast<std::size_t>(x)] = 1;
      }
      int stray = 0;
      for (std::size_t i = 0; i < shot.size(); ++i)
        if (!covered[i] && (shot[i] == ToRgb565(game::clYellow) || shot[i] == ToRgb565(game::clWhite))) ++stray;
      EXPECT_EQ(stray, 0);
    }
  }
}

TEST(DisplayTexts, FrameRateFigureAtTheLevelsPlace) {
  const struct {
    const LevelConfig* level;
    int x, y;
  } cases[] = {{AllLevels()[0], 600, 435}, {AllLevels()[1], 600, 435}, {AllLevels()[2], 600, 460}};
  for (const auto& c : cases) {
    SCOPED_TRACE(LevelName(*c.level));
    SandboxedLevel run(*c.level);
    run.form.DXTimer.FrameRateOverride = 88;
    run.state().ShowFps = true;
    run.DrawDisplayOnly();
    const auto shot = Snapshot(run.form.DXDraw);
    EXPECT_TRUE(ShowsText(run.form, shot, {c.x, c.y, "88", 8, false, game::clYellow}));
  }
}

TEST(TextsOfTheDisplay, NumbersWithoutLeadingZeros) {
  EXPECT_EQ(ClockText(2, 5, 37), "2:5:37");
  EXPECT_EQ(ClockText(0, 0, 0), "0:0:0");
  EXPECT_EQ(ClockText(10, 10, 10), "10:10:10");
  EXPECT_EQ(ClockText(125, 0, 9), "125:0:9");
  EXPECT_EQ(DistanceText(1200), "1200 m");
  EXPECT_EQ(DistanceText(1), "1 m");
  EXPECT_EQ(DistanceText(0), "0 m");
  EXPECT_EQ(DistanceText(-7), "0 m");
}

// The big texts of the race, each compared pixel for pixel with the same text
// drawn alone at the place it belongs: the banner the shooting level shows
// after the finish, and the game-over texts on the frame that stays.
TEST(FrameTexts, FinishBannerAndGameOverInTheirPlaces) {
  const std::string comic = "Comic Sans MS";
  for (const LevelConfig* level : AllLevels()) {
    SCOPED_TRACE(LevelName(*level));
    {
      SandboxedLevel run(*level);
      run.state().Finished = true;
      run.Frame();
      const auto shot = Snapshot(run.form.DXDraw);
      if (level->number == 3) {
        EXPECT_TRUE(ShowsText(run.form, shot, {150, 5, "Финиш", 70, false, game::clYellow, 480, game::clBlack, comic}));
      } else {
        EXPECT_EQ(CountColour(shot, {0, 0, 640, 430}, game::clYellow), 0);
      }
    }
    {
      SandboxedLevel run(*level);
      run.state().Lives = 0;  // the next crash ends the race in every level
      TForm1& f = run.form;
      f.car->X = 110;
      if (f.most != nullptr) {
        f.car->Y = 305;
        f.most->X = 90;
        f.most->Y = 373;
        f.moto->Y = 300;  // far above the bridge: into the pit
      } else {
        f.car->Y = f.moto->Y;
      }
      run.Step();
      ASSERT_FALSE(f.DXTimer.Enabled());
      const auto shot = Snapshot(f.DXDraw);
      // The second text starts where the first one's descenders may reach.
      EXPECT_TRUE(ShowsText(f, shot, {200, 150, "Конец игры", 40, false, game::clYellow, 210, game::clBlack, comic}));
      EXPECT_TRUE(ShowsText(f, shot, {250, 210, "нажмите ESC", 20, false, game::clWhite, 480, game::clBlack, comic}));
    }
  }
}

}  // namespace
}  // namespace trassa::levels::hudtest
