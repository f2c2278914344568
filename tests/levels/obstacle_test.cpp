// SPDX-License-Identifier: GPL-3.0-or-later
// Obstacles, crashes, the explosion and game over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "levels/obstacle.h"
#include "platform/game/color.h"
#include "platform/game/rounding.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::CountPixels;
using testing::LevelRun;
using testing::ScratchHome;

class ObstacleTest : public ::testing::Test {
 protected:
  ObstacleTest() { home_.WriteTempFile("buft.dat", "Ann\r\n1\r\n10\r\n10"); }
  ScratchHome home_;
};

// Puts the obstacle on the motorcycle so the next frame's collision pass
// crashes it: in the pit level the motorcycle rides far above the bridge.
void PlaceForCrash(LevelRun& run) {
  TForm1& f = run.form;
  f.car->X = 110;
  if (f.most) {
    f.car->Y = 305;
    f.most->X = 90;
    f.most->Y = 373;
    f.moto->Y = 300;  // 373 - 40 > 300
  } else {
    f.car->Y = f.moto->Y;
    f.state.CarAnimStart = 0;  // not the police car
  }
}

void Crash(LevelRun& run) {
  PlaceForCrash(run);
  run.Frame();
}

TEST_F(ObstacleTest, TheCrashThatEndsTheRacePerLevel) {
  struct Case {
    const LevelConfig* config;
    int lastCrash;  // the crash that stops the timer
  };
  for (const Case& c : {Case{&Level1Config(), 20}, Case{&Level2Config(), 21}, Case{&Level3Config(), 20}}) {
    SCOPED_TRACE(c.config->number);
    LevelRun run(*c.config);
    for (int crash = 1; crash <= c.lastCrash; ++crash) {
      SCOPED_TRACE(crash);
      Crash(run);
      EXPECT_EQ(run.form.state.Lives, 100 - 5 * crash);
      EXPECT_EQ(run.form.DXTimer.Enabled(), crash < c.lastCrash);
    }
  }
}

TEST_F(ObstacleTest, ThePoliceCarCostsDouble) {
  struct Case {
    std::int32_t livesBefore;
    int carAnimStart;
    std::int32_t livesAfter;
    bool gameOver;
  };
  const Case cases[] = {
      {100, 21, 90, false}, {100, 18, 95, false}, {100, 0, 95, false},
      {10, 21, 0, true},    {5, 21, -5, true},    {10, 18, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.livesBefore) + "/" + std::to_string(c.carAnimStart));
    LevelRun run(Level1Config());
    run.form.state.Lives = c.livesBefore;
    PlaceForCrash(run);
    run.form.state.CarAnimStart = c.carAnimStart;
    run.Frame();
    EXPECT_EQ(run.form.state.Lives, c.livesAfter);
    EXPECT_EQ(run.form.DXTimer.Enabled(), !c.gameOver);
  }
}

TEST_F(ObstacleTest, ACrashMovesTheObstacleAwaySoOneContactIsOneCrash) {
  struct Case {
    const LevelConfig* config;
    double xAfter;  // before the obstacle's own move of the crash frame
    int yMin, yMax;
  };
  for (const Case& c : {Case{&Level1Config(), 640, 265, 384}, Case{&Level2Config(), 770, 305, 305},
                        Case{&Level3Config(), 640, 277, 358}}) {
    SCOPED_TRACE(c.config->number);
    LevelRun run(*c.config);
    run.form.state.HitCount = 1;
    PlaceForCrash(run);
    run.form.state.FrameCounter = 1;  // no obstacle step in this frame
    run.Frame();
    EXPECT_EQ(run.form.state.Lives, 95);
    EXPECT_EQ(run.form.car->X, c.xAfter);
    EXPECT_GE(run.form.car->Y, c.yMin);
    EXPECT_LE(run.form.car->Y, c.yMax);
    if (run.form.most) {
      EXPECT_EQ(run.form.most->X, 750);
      EXPECT_GE(run.form.most->Y, 305);
      EXPECT_LE(run.form.most->Y, 373);
      EXPECT_EQ(run.form.moto->AnimStart, 4);  // the crash pose, for this frame
    }
    if (c.config->crashResetsHitCount) {
      EXPECT_EQ(run.form.state.HitCount, 0);
    }
    run.Frames(5);
    EXPECT_EQ(run.form.state.Lives, 95);
  }
}

TEST_F(ObstacleTest, TheFirstLevelDrawsANewLookAtACrash) {
  std::vector<int> looks;
  LevelRun run(Level1Config());
  for (int i = 0; i < 12; ++i) {
    Crash(run);
    looks.push_back(run.form.state.CarAnimStart);
    EXPECT_EQ(run.form.state.CarAnimStart % 3, 0);
    EXPECT_GE(run.form.state.CarAnimStart, 0);
    EXPECT_LE(run.form.state.CarAnimStart, 21);
  }
  std::sort(looks.begin(), looks.end());
  EXPECT_GT(std::unique(looks.begin(), looks.end()) - looks.begin(), 2);
}

TEST_F(ObstacleTest, TheExplosionStartsBesideTheMotorcycleAboveEverything) {
  struct Case {
    const LevelConfig* config;
    double x, dy;
    int count;
    double speed;
  };
  for (const Case& c : {Case{&Level1Config(), 163, -10, 3, 9.0 - 8.985}, Case{&Level2Config(), 168, 35, 5, 9.0 - 8.98},
                        Case{&Level3Config(), 163, -10, 3, 9.0 - 8.985}}) {
    SCOPED_TRACE(c.config->number);
    LevelRun run(*c.config);
    Crash(run);
    const game::TImageSprite& bang = *run.form.bang;
    const double motoY = run.form.moto->Y;
    EXPECT_TRUE(bang.Visible);
    EXPECT_EQ(bang.X, c.x);
    EXPECT_EQ(bang.Y, motoY + c.dy);
    EXPECT_EQ(bang.Z(), 1);
    EXPECT_EQ(bang.AnimCount, c.count);
    EXPECT_EQ(bang.AnimSpeed, c.speed);
    EXPECT_EQ(bang.AnimPos, 0);
    EXPECT_EQ(run.form.DXSpriteEngine.DrawOrder().back(), &bang);
    // It does not follow the motorcycle.
    run.form.moto->Y = motoY + 30;
    run.Frames(3);
    EXPECT_EQ(bang.X, c.x);
    EXPECT_EQ(bang.Y, motoY + c.dy);
  }
}

// Hidden once its position rounds (halves to even) to 3, or to 4 in the pit
// level, whose looped explosion goes past its three patterns.
TEST_F(ObstacleTest, TheExplosionEndsAfterItsCourse) {
  struct Case {
    const LevelConfig* config;
    int lastVisible, firstHidden;  // frames after the crash frame
  };
  for (const Case& c : {Case{&Level1Config(), 166, 167}, Case{&Level2Config(), 174, 176},
                        Case{&Level3Config(), 166, 167}}) {
    SCOPED_TRACE(c.config->number);
    LevelRun run(*c.config);
    Crash(run);
    run.Frames(c.lastVisible);
    EXPECT_TRUE(run.form.bang->Visible);
    run.Frames(c.firstHidden - c.lastVisible);
    EXPECT_FALSE(run.form.bang->Visible);
    EXPECT_EQ(game::RoundHalfEven(run.form.bang->AnimPos), c.config->explosion.hideAtRounded);
  }
}

TEST_F(ObstacleTest, PitContactRidesOverTheBridgeOnly) {
  struct Case {
    const char* label;
    double motoY, bridgeX, pitX;
    bool crash;
  };
  // The bridge's top edge at 340.
  const Case cases[] = {
      {"bridge passed, 16 above: on the bridge", 324, 90, 700, false},
      {"bridge passed, 15 above: too low", 325, 90, 700, true},
      {"bridge not passed yet", 325, 100, 700, false},
      {"over the pit, 40 above the bridge", 300, 120, 140, false},
      {"over the pit, 41 above the bridge", 299, 120, 140, true},
      {"pit far, 41 above the bridge", 299, 120, 700, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelRun run(Level2Config());
    run.form.most->Y = 340;
    run.form.most->X = c.bridgeX;
    run.form.car->X = c.pitX;
    run.form.moto->Y = c.motoY;
    run.form.state.FrameCounter = 1;  // nothing steps before the collision pass
    run.form.moto->DoMove(1);
    EXPECT_EQ(run.form.state.Lives, c.crash ? 95 : 100);
    EXPECT_EQ(run.form.most->X, c.crash ? 750 : c.bridgeX);
  }
}

TEST_F(ObstacleTest, AtTheLowestPlaceThePitAlwaysCatchesTheMotorcycle) {
  LevelRun run(Level2Config());
  run.form.most->Y = 373;
  run.form.most->X = 99;
  run.form.car->X = 700;
  run.form.moto->Y = 368;
  run.form.moto->DoMove(1);
  EXPECT_EQ(run.form.state.Lives, 95);
}

TEST_F(ObstacleTest, ObstaclesComeBackAfterLeavingOnTheLeft) {
  struct Case {
    const LevelConfig* config;
    double before;
    int counter;
    double after;
  };
  const Case cases[] = {
      {&Level1Config(), -128, 2, -129}, {&Level1Config(), -129, 2, 640},
      {&Level3Config(), -32, 3, -33},   {&Level3Config(), -33, 3, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.config->number) + " from " + std::to_string(c.before));
    LevelRun run(*c.config);
    run.form.state.HitCount = 2;
    const int look = run.form.state.CarAnimStart;
    run.form.state.FrameCounter = static_cast<std::uint16_t>(c.counter);
    run.form.car->X = c.before;
    run.form.car->DoMove(1);
    EXPECT_EQ(run.form.car->X, c.after);
    if (c.after == 640) {
      EXPECT_GE(run.form.car->Y, c.config->respawn.yBase);
      EXPECT_LE(run.form.car->Y, c.config->respawn.yBase + c.config->respawn.ySpan);
      if (c.config->crashResetsHitCount) {
        EXPECT_EQ(run.form.state.HitCount, 0);
      }
      // The new look shows from the car's next move on.
      EXPECT_EQ(run.form.car->AnimStart, look);
    }
  }
}

// The game-over texts are made during the moves but must be on the frame
// that is presented and then stays on screen.
TEST_F(ObstacleTest, GameOverTextsStayOnTheLastFrame) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    LevelRun run(*config);
    run.form.state.Lives = config->contact == &PitContact ? 0 : 5;
    run.Step();
    game::TDXDraw& d = run.form.DXDraw;
    EXPECT_EQ(CountPixels(d, 0, 0, 640, 430, game::clYellow), 0);
    EXPECT_EQ(CountPixels(d, 0, 0, 640, 430, game::clWhite), 0);
    PlaceForCrash(run);
    run.Step();
    ASSERT_FALSE(run.form.DXTimer.Enabled());
    const int yellow = CountPixels(d, 200, 150, 640, 210, game::clYellow);
    const int white = CountPixels(d, 250, 210, 640, 250, game::clWhite);
    EXPECT_GT(yellow, 800);
    EXPECT_GT(white, 150);
    // Nothing of them left of or above their corners.
    EXPECT_EQ(CountPixels(d, 0, 0, 200, 430, game::clYellow), 0);
    EXPECT_EQ(CountPixels(d, 0, 0, 640, 150, game::clYellow), 0);
    EXPECT_EQ(CountPixels(d, 0, 0, 250, 430, game::clWhite), 0);
    // The frame stays: no frame runs with the timer off.
    const std::vector<std::uint16_t> frozen(d.Surface().Pixels().begin(), d.Surface().Pixels().end());
    const std::uint16_t counter = run.form.state.FrameCounter;
    run.Steps(20);
    EXPECT_EQ(run.form.state.FrameCounter, counter);
    EXPECT_TRUE(std::equal(frozen.begin(), frozen.end(), d.Surface().Pixels().begin()));
    // Switched on again the race runs on, and the next crash ends it again.
    run.form.DXTimer.SetEnabled(true);
    run.Step();
    EXPECT_EQ(CountPixels(d, 200, 150, 640, 210, game::clYellow), 0);
    PlaceForCrash(run);
    run.Step();
    EXPECT_FALSE(run.form.DXTimer.Enabled());
    EXPECT_EQ(CountPixels(d, 200, 150, 640, 210, game::clYellow), yellow);
  }
}

}  // namespace
}  // namespace trassa::levels

namespace trassa::levels {
namespace {

// Every new place an obstacle or bridge is given is drawn from its whole
// band: over many draws both ends come up, and nothing outside them.
TEST_F(ObstacleTest, NewPlacesCoverTheirWholeBand) {
  enum class Way { LeavesOnTheLeft, Crash };
  struct Case {
    const char* label;
    const LevelConfig* config;
    Way way;
    SpriteKind drawn;  // the sprite whose Y is drawn anew
    double yMin, yMax;
  };
  const Case cases[] = {
      {"car gone", &Level1Config(), Way::LeavesOnTheLeft, SpriteKind::Car, 265, 384},
      {"car crash", &Level1Config(), Way::Crash, SpriteKind::Car, 265, 384},
      {"pit gone", &Level2Config(), Way::LeavesOnTheLeft, SpriteKind::Most, 305, 373},
      {"pit crash", &Level2Config(), Way::Crash, SpriteKind::Most, 305, 373},
      {"barrier gone", &Level3Config(), Way::LeavesOnTheLeft, SpriteKind::Car, 277, 358},
      {"barrier crash", &Level3Config(), Way::Crash, SpriteKind::Car, 277, 358},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelRun run(*c.config);
    TForm1& f = run.form;
    double low = 1e9, high = -1e9;
    for (int i = 0; i < 1500; ++i) {
      if (c.way == Way::LeavesOnTheLeft) {
        f.state.FrameCounter = 1;  // no step of its own: only the place test
        f.car->X = -200;
        f.car->DoMove(1);
      } else {
        PlaceForCrash(run);
        f.moto->DoCollision(*f.car);
      }
      const double y = f.SpriteOf(c.drawn)->Y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    EXPECT_EQ(low, c.yMin);
    EXPECT_EQ(high, c.yMax);
  }
}

}  // namespace
}  // namespace trassa::levels
