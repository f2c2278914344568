// SPDX-License-Identifier: GPL-3.0-or-later
// The frame: its order, the display ready test, the speed tiers and the finish
// steps.
#include <gtest/gtest.h>

#include <string>

#include "levels/step_rule.h"
#include "platform/game/input.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::CountPixels;
using testing::LevelRun;
using testing::ScratchHome;

enum class Tier { Normal, Fast, Fastest };

RaceState After(Tier tier) {
  RaceState s;
  switch (tier) {
    case Tier::Normal: ChooseSpeedTier(s, 701, 641); break;
    case Tier::Fast: ChooseSpeedTier(s, 500, 641); break;
    case Tier::Fastest: ChooseSpeedTier(s, 100, 641); break;
  }
  return s;
}

TEST(SpeedTier, TableOfRatesPlacesAndEarlierTiers) {
  struct Case {
    const char* label;
    Tier before;
    int frameRate;
    double obstacleX;
    int tickBase;
    double animBase;
    bool fast, fastest;
    int scrollStep;
  };
  const Case cases[] = {
      {"above 700 at the gate", Tier::Fast, 701, 641, 30, 9.0, false, false, 1},
      {"far above 700", Tier::Fastest, 5000, 641, 30, 9.0, false, false, 1},
      {"exactly 700 matches nothing", Tier::Fast, 700, 641, 29, 9.013, true, false, 1},
      {"just below 700", Tier::Normal, 699, 641, 29, 9.013, true, false, 1},
      {"just above 400", Tier::Normal, 401, 641, 29, 9.013, true, false, 1},
      {"exactly 400 matches nothing", Tier::Normal, 400, 641, 30, 9.0, false, false, 1},
      {"below 400 after normal", Tier::Normal, 399, 641, 29, 9.023, false, true, 2},
      {"below 400 after fast keeps FastTier", Tier::Fast, 399, 641, 29, 9.023, true, true, 2},
      {"rate 0 in the first second", Tier::Normal, 0, 641, 29, 9.023, false, true, 2},
      {"fast after fastest", Tier::Fastest, 500, 641, 29, 9.013, true, false, 1},
      {"normal after fast clears both", Tier::Fast, 900, 641, 30, 9.0, false, false, 1},
      {"one pixel right of the gate", Tier::Normal, 100, 642, 30, 9.0, false, false, 1},
      {"one pixel left of the gate", Tier::Fast, 900, 640, 29, 9.013, true, false, 1},
      {"the gate's fraction", Tier::Normal, 500, 641.5, 30, 9.0, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RaceState s = After(c.before);
    ChooseSpeedTier(s, c.frameRate, c.obstacleX);
    EXPECT_EQ(s.TickBase, c.tickBase);
    EXPECT_EQ(s.AnimBase, c.animBase);
    EXPECT_EQ(s.FastTier, c.fast);
    EXPECT_EQ(s.FastestTier, c.fastest);
    EXPECT_EQ(s.ScrollStep, c.scrollStep);
  }
}

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() { home_.WriteTempFile("buft.dat", "Ann\r\n1\r\n10\r\n10"); }
  ScratchHome home_;
};

// The tier is chosen on the obstacle's place after this frame's moves: a car
// that steps from 642 to 641 in this frame applies it.
TEST_F(FrameTest, TierFollowsTheObstacleAfterTheMoves) {
  LevelRun run(Level3Config());
  run.form.DXTimer.FrameRateOverride = 500;
  run.form.car->X = 642;
  // The barrier moves before the road and so sees the counter the last frame
  // left: a multiple of 3 steps it.
  run.form.state.FrameCounter = 3;
  run.Frame();
  EXPECT_EQ(run.form.car->X, 641);
  EXPECT_EQ(run.form.state.TickBase, 29);
  EXPECT_TRUE(run.form.state.FastTier);
  // The next frames no longer stand at 641: nothing changes back.
  run.form.DXTimer.FrameRateOverride = 900;
  run.Frames(10);
  EXPECT_EQ(run.form.state.TickBase, 29);
}

// A throttle push and the car's own step in one frame: 642 to 640, no tier.
TEST_F(FrameTest, AnObstacleSkippingTheGateLeavesTheTier) {
  LevelRun run(Level1Config());
  run.form.DXTimer.FrameRateOverride = 500;
  run.form.car->X = 642;
  run.form.state.FrameCounter = 3 * 4 * 2;  // multiple of 3 (push) and of 2 (own step)
  run.Hold(game::VK_RIGHT);
  run.Frame();
  EXPECT_EQ(run.form.car->X, 640);
  EXPECT_EQ(run.form.state.TickBase, 30);
  EXPECT_FALSE(run.form.state.FastTier);
}

TEST_F(FrameTest, ADisplayThatIsNotReadySkipsTheWholeFrame) {
  LevelRun run(Level1Config());
  run.Hold(game::VK_RIGHT);
  run.Frames(5);
  const RaceState before = run.form.state;
  const double roadX = run.form.road->X;
  run.form.DXDraw.Finalize();
  EXPECT_FALSE(run.form.DXTimer.Enabled());  // the finalize handler stops the timer
  run.Frames(30);
  EXPECT_EQ(run.form.state.FrameCounter, before.FrameCounter);
  EXPECT_EQ(run.form.state.DistanceTicks, before.DistanceTicks);
  EXPECT_EQ(run.form.road->X, roadX);
}

TEST_F(FrameTest, FramesRunOnlyWhileTheTimerIsOn) {
  LevelRun run(Level2Config());
  run.Steps(7);
  EXPECT_EQ(run.form.state.FrameCounter, 7);
  run.form.DXTimer.SetEnabled(false);
  run.Steps(7);
  EXPECT_EQ(run.form.state.FrameCounter, 7);
}

struct ParkCase {
  const LevelConfig* config;
  double carX;
  double expectedX;
};

TEST_F(FrameTest, FinishStepsParkTheObstacleAndShowTheLine) {
  const ParkCase cases[] = {
      {&Level1Config(), 640, 700}, {&Level1Config(), 639, 639}, {&Level1Config(), 1700, 700},
      {&Level2Config(), 645, 700}, {&Level2Config(), 500, 500}, {&Level3Config(), 700, 700},
      {&Level3Config(), 639, 639},
  };
  for (const ParkCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.config->number) + " at " + std::to_string(c.carX));
    LevelRun run(*c.config);
    run.form.state.Finished = true;
    run.form.state.DistanceLeft = -1;
    run.form.state.FrameCounter = 1;  // no obstacle step in this frame (3, 2 do not divide 2)
    run.form.car->X = c.carX;
    if (run.form.most) run.form.most->X = c.carX - 20;
    run.Frame();
    EXPECT_EQ(run.form.car->X, c.expectedX);
    if (run.form.most) {
      EXPECT_EQ(run.form.most->X, c.expectedX == 700 ? 700 : c.carX - 20);
    }
    EXPECT_TRUE(run.form.finish1->Visible);
    EXPECT_GE(run.form.state.DistanceLeft, 0);
  }
}

TEST_F(FrameTest, OnlyTheThirdLevelDrawsTheFinishBanner) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    LevelRun run(*config);
    run.Frame();
    EXPECT_EQ(CountPixels(run.form.DXDraw, 150, 5, 640, 130, game::clYellow), 0);
    run.form.state.Finished = true;
    run.Frame();
    const int yellow = CountPixels(run.form.DXDraw, 150, 5, 640, 130, game::clYellow);
    if (config->finishBanner) {
      EXPECT_GT(yellow, 500);
      // Nothing of it left of or above its corner.
      EXPECT_EQ(CountPixels(run.form.DXDraw, 0, 0, 150, 430, game::clYellow), 0);
      EXPECT_EQ(CountPixels(run.form.DXDraw, 0, 0, 640, 5, game::clYellow), 0);
    } else {
      EXPECT_EQ(yellow, 0);
    }
  }
}

TEST_F(FrameTest, TheFinishLineMovesWithTheRoadOnlyOnceFinished) {
  LevelRun run(Level1Config());
  run.Hold(game::VK_RIGHT);
  run.Frames(240);
  EXPECT_EQ(run.form.finish1->X, 700);
  EXPECT_FALSE(run.form.finish1->Visible);
  run.form.state.Finished = true;
  run.Frames(240);
  // The road's own steps (every 3rd frame: 80) and its throttle pushes
  // (every 4th: 60) over 240 frames.
  EXPECT_EQ(700 - run.form.finish1->X, 140);
  EXPECT_TRUE(run.form.finish1->Visible);
}

}  // namespace
}  // namespace trassa::levels
