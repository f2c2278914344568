// SPDX-License-Identifier: GPL-3.0-or-later
// The scenery's pace: the road as the frame counter's pacemaker, the wraps of
// road, back layer and sky, and the bridge that moves with its pit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/level_run.h"
#include "tests/support/levels.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::LevelRun;
using testing::ScratchHome;

class SceneryTest : public ::testing::Test {
 protected:
  SceneryTest() { home_.WriteTempFile("buft.dat", "Ann\r\n1\r\n10\r\n10"); }
  ScratchHome home_;
};

TEST_F(SceneryTest, RoadStepsOnTheAdvancedCounterAndResetsAfterTheTests) {
  struct Case {
    int tickBase;
    int counterBefore;
    bool steps;
    int counterAfter;
  };
  const Case cases[] = {
      {30, 998, true, 999},   // 999 is a multiple of 3
      {30, 999, false, 0},    // 1000 is not; then back to 0
      {30, 0, false, 1},
      {30, 1, false, 2},
      {30, 2, true, 3},       // four frames after the step at 999
      {29, 998, false, 999},
      {29, 999, true, 0},     // 1000 is a multiple of 2: a step, then the reset
      {29, 0, false, 1},
      {29, 1, true, 2},
  };
  LevelRun run(Level1Config());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tickBase) + "/" + std::to_string(c.counterBefore));
    run.form.state.TickBase = static_cast<std::uint8_t>(c.tickBase);
    run.form.state.FrameCounter = static_cast<std::uint16_t>(c.counterBefore);
    run.form.road->X = -100;
    run.form.road->DoMove(1);
    EXPECT_EQ(run.form.road->X, c.steps ? -101 : -100);
    EXPECT_EQ(run.form.state.FrameCounter, c.counterAfter);
  }
}

// The back layer and the sky move after the road and see the 0 it left: 0 is
// a multiple of every modulus, so they step in that frame.
TEST_F(SceneryTest, LayersAfterTheRoadStepOnTheResetCounter) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    LevelRun run(*config);
    run.form.state.FrameCounter = 999;
    run.Frame();
    EXPECT_EQ(run.form.state.FrameCounter, 0);
    if (run.form.sky) {
      EXPECT_EQ(run.form.sky->X, -1);
    }
    if (run.form.backFon) {
      EXPECT_EQ(run.form.backFon->X, -1);
    }
  }
}

TEST_F(SceneryTest, WrapsAreStrictAndPutXBackToZero) {
  struct Case {
    const LevelConfig* config;
    SpriteKind kind;
    int scrollStep;
    double before;
    double after;
  };
  const Case cases[] = {
      {&Level1Config(), SpriteKind::Road, 1, -209, -210},
      {&Level1Config(), SpriteKind::Road, 1, -210, 0},
      {&Level2Config(), SpriteKind::Road, 2, -208, -210},
      {&Level2Config(), SpriteKind::Road, 2, -209, 0},
      {&Level3Config(), SpriteKind::Road, 2, -210, 0},
      {&Level1Config(), SpriteKind::Sky, 1, -939, -940},
      {&Level1Config(), SpriteKind::Sky, 1, -940, 0},
      {&Level1Config(), SpriteKind::BackFon, 1, -839, -840},
      {&Level1Config(), SpriteKind::BackFon, 1, -840, 0},
      {&Level2Config(), SpriteKind::Sky, 1, -1279, -1280},
      {&Level2Config(), SpriteKind::Sky, 1, -1280, 0},
      {&Level3Config(), SpriteKind::BackFon, 1, -1279, -1280},
      {&Level3Config(), SpriteKind::BackFon, 1, -1280, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.config->number) + " from " + std::to_string(c.before));
    LevelRun run(*c.config);
    run.form.state.ScrollStep = c.scrollStep;
    // 1320 = 2 * 2 * 2 * 3 * 5 * 11: with the road's increment every layer's
    // modulus at TickBase 30 divides the counter the layer sees.
    run.form.state.FrameCounter = 1319;
    game::TImageSprite& sprite = *run.form.SpriteOf(c.kind);
    sprite.X = c.before;
    run.form.road->DoMove(1);
    if (c.kind != SpriteKind::Road) sprite.DoMove(1);
    EXPECT_EQ(sprite.X, c.after);
  }
}

TEST_F(SceneryTest, ScenerySpeedsOverManyFrames) {
  // Without throttle, 660 frames from counter 0: the road steps on 3, 6, ...
  // 660 (220 steps: wrapped to 0 at -211, then 9 more), the back layer on
  // the multiples of 11 (60), the sky on the multiples of 30 (22).
  LevelRun run(Level1Config());
  run.Frames(660);
  EXPECT_EQ(run.form.state.FrameCounter, 660);
  EXPECT_EQ(run.form.road->X, -9);
  EXPECT_EQ(run.form.backFon->X, -60);
  EXPECT_EQ(run.form.sky->X, -22);
}

TEST_F(SceneryTest, TheBridgeMovesWithThePitAndComesBackWithIt) {
  LevelRun run(Level2Config());
  run.form.state.FrameCounter = 3;
  run.form.car->X = 400;
  run.form.most->X = 380;
  run.Frame();
  EXPECT_EQ(run.form.car->X, 399);
  EXPECT_EQ(run.form.most->X, 379);

  run.form.state.FrameCounter = 3;
  run.form.car->X = -109;
  run.Frame();
  EXPECT_EQ(run.form.car->X, -110);  // not below -110 yet
  run.form.state.FrameCounter = 3;
  run.Frame();
  EXPECT_EQ(run.form.car->X, 770);
  EXPECT_EQ(run.form.car->Y, 305);
  EXPECT_EQ(run.form.most->X, 750);
  EXPECT_GE(run.form.most->Y, 305);
  EXPECT_LE(run.form.most->Y, 373);
}

}  // namespace
}  // namespace trassa::levels
