// The on-screen display as pixels on the RGB565 back surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/hud_text.h"
#include "tests/levels_hud/hud_fixture.h"

namespace trassa::levels::hudtest {
namespace {

using game::Rgb;
using game::ToRgb565;

struct LevelCase {
  const char* name;
  const LevelConfig& (*config)();
};
const LevelCase kLevels[] = {{"level_1", Level1Config}, {"level_2", Level2Config}, {"level_3", Level3Config}};

TEST(LifeBar, LinesAndFrameFor0_37And100Lives) {
  for (const LevelCase& level : kLevels) {
    for (int lives : {0, 37, 100, -4}) {
      SCOPED_TRACE(std::string(level.name) + " lives " + std::to_string(lives));
      Level run(level.config());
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
  Level run(Level1Config());
  run.state().Lives = 100;
  run.DrawDisplayOnly();
  EXPECT_EQ(run.form.DXDraw.Pixel(11, 455), ToRgb565(Rgb(156, 1, 0)));
  EXPECT_EQ(run.form.DXDraw.Pixel(110, 455), ToRgb565(Rgb(255, 100, 0)));
  EXPECT_EQ(run.form.DXDraw.Pixel(111, 455), 0);
}

// Upper lines brighter towards the box, lower ones darker away from it; the
// first lower line lies over the box's bottom edge.
TEST(FireHint, BoxAndGradientLinesInTheShootingLevel) {
  Level run(Level3Config());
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
  for (const LevelCase& level : {kLevels[0], kLevels[1]}) {
    SCOPED_TRACE(level.name);
    Level run(level.config());
    run.DrawDisplayOnly();
    const auto shot = Snapshot(run.form.DXDraw);
    const Box area{500, 436, 600, 462};
    for (int red : {80, 130, 180, 230, 236, 186, 136, 86, 255})
      EXPECT_EQ(CountColour(shot, area, Rgb(static_cast<std::uint8_t>(red), 0, 0)), 0) << red;
    EXPECT_EQ(CountColour(shot, area, game::clWhite), 0);
  }
}

std::vector<TextLook> ExpectedTexts(const LevelConfig& c, const RaceState& s, bool withFps, int fps) {
  const game::TColor y = game::clYellow;
  std::vector<TextLook> texts = {
      {c.hud.lifeLabel.x, c.hud.lifeLabel.y, kLifeLabel, 8, false, y},
      {c.hud.clockLabel.x, c.hud.clockLabel.y, kClockLabel, 8, false, y},
      {c.hud.distanceLabel.x, c.hud.distanceLabel.y, kDistanceLabel, 8, false, y},
      {c.hud.distanceValue.x, c.hud.distanceValue.y, DistanceText(s.DistanceLeft), 9, true, y},
      {c.hud.clockValue.x, c.hud.clockValue.y, ClockText(s.ClockMinutes, s.ClockSeconds, s.ClockTicks), 9, true, y},
  };
  if (withFps) texts.push_back({c.hud.fps.x, c.hud.fps.y, std::to_string(fps), 8, false, y});
  if (c.hud.fireHint) texts.push_back({522, 443, kFireHintText, 9, true, game::clWhite, 456, game::clRed});  // box and lines drawn over it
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
  for (const LevelCase& level : kLevels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(level.name) + " distance " + std::to_string(c.distance));
      Level run(level.config());
      RaceState& s = run.state();
      s.ShowFps = c.showFps;
      run.form.frameRateOverride = c.fps;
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
    const LevelCase& level;
    int x, y;
  } cases[] = {{kLevels[0], 600, 435}, {kLevels[1], 600, 435}, {kLevels[2], 600, 460}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level.name);
    Level run(c.level.config());
    run.form.frameRateOverride = 88;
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

}  // namespace
}  // namespace trassa::levels::hudtest
