// SPDX-License-Identifier: GPL-3.0-or-later
// The motorcycle: poses and animation speeds, steering per tier, the road
// band, and the throttle's pushes of each level.
#include <gtest/gtest.h>

#include <string>

#include "platform/game/input.h"
#include "tests/support/level_run.h"

namespace trassa::levels {
namespace {

using testing::LevelRun;
using testing::ScratchHome;

// Checks how one move of the motorcycle turns input and race state into height, pose, animation
// speed and scrolling. The fixture writes buft.dat into a private Temp folder before a test builds
// its LevelRun. Tests of a single rule set the state and the key states by hand and call DoMove
// directly, so nothing else in the frame interferes. Tests that depend on the keyboard, the stick
// or the order of the sprites' moves run whole frames instead.
class MotoTest : public ::testing::Test {
 protected:
  // The member home_ is built before this body runs, though it is declared below, so the file
  // lands in the scratch folder and not in the user's own.
  MotoTest() { home_.WriteTempFile("buft.dat", "Ann\r\n1\r\n10\r\n10"); }
  ScratchHome home_;
};

// Replaces the whole set of states: the reset also drops whatever an earlier case left on, which
// matters where one run serves several cases. It writes States and not the keyboard, so it is
// paired with a direct DoMove; tests that run frames use Hold.
void Press(LevelRun& run, bool up, bool down, bool right) {
  run.form.DXInput.States.reset();
  run.form.DXInput.States.set(game::isUp, up);
  run.form.DXInput.States.set(game::isDown, down);
  run.form.DXInput.States.set(game::isRight, right);
}

TEST_F(MotoTest, TheClampKeepsTheMotorcycleInItsBand) {
  struct Case {
    double y;
    bool up, down;
    double expected;
  };
  // The band is 253 to 368, both ends included. From 254 a step up lands on 253, and from 253 it
  // is held there. The clamp also works with no key pressed: 250 is pulled to 253 and 380 to 368.
  const Case cases[] = {
      {253, true, false, 253}, {254, true, false, 253}, {255, true, false, 254},
      {368, false, true, 368}, {367, false, true, 368}, {366, false, true, 367},
      {250, false, false, 253}, {380, false, false, 368},
      {300, true, true, 300},  // both: one step up, one down
  };
  LevelRun run(Level1Config());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    run.form.state.FrameCounter = 0;  // a steering step (multiple of 5)
    run.form.moto->Y = c.y;
    Press(run, c.up, c.down, false);
    run.form.moto->DoMove(1);
    EXPECT_EQ(run.form.moto->Y, c.expected);
  }
}

TEST_F(MotoTest, PoseAndAnimationSpeedFromTheKeys) {
  struct Case {
    bool up, down, right;
    int pose;
    double speed;
  };
  // The speeds are about 0.011 without throttle and 0.02 with it. They stay written as
  // subtractions because they are compared exactly, and a literal 0.011 need not be the same
  // double as 9.0 - 8.989.
  const Case cases[] = {
      {false, false, false, 0, 9.0 - 8.989},
      {true, false, false, 2, 9.0 - 8.989},
      {false, true, false, 4, 9.0 - 8.989},
      {true, true, false, 4, 9.0 - 8.989},  // the down pose is set last
      {false, false, true, 0, 9.0 - 8.98},
      {true, false, true, 2, 9.0 - 8.98},
  };
  LevelRun run(Level2Config());
  for (const Case& c : cases) {
    Press(run, c.up, c.down, c.right);
    // One run serves all the cases, so the tick count carries over and only the change made by
    // this move is checked.
    const std::int32_t ticks = run.form.state.DistanceTicks;
    run.form.moto->DoMove(1);
    EXPECT_EQ(run.form.moto->AnimStart, c.pose);
    EXPECT_EQ(run.form.moto->AnimCount, 2);
    EXPECT_EQ(run.form.moto->AnimSpeed, c.speed);
    EXPECT_EQ(run.form.state.DistanceTicks, ticks + (c.right ? 1 : 0));
  }
}

// The new speed shows only in the next frame's base step.
TEST_F(MotoTest, TheWheelPhaseCarriesTheLastFramesSpeed) {
  LevelRun run(Level1Config());
  run.form.moto->DoMove(1);  // a first move sets the pose's two patterns
  run.form.moto->AnimPos = 0.5;
  run.form.moto->AnimSpeed = 0.25;
  // The throttle asks for 0.02, but this move still advances by the 0.25 already stored: 0.5
  // becomes 0.75. Only the second move adds 0.02, giving 0.77.
  Press(run, false, false, true);
  run.form.moto->DoMove(1);
  EXPECT_DOUBLE_EQ(run.form.moto->AnimPos, 0.75);
  run.form.moto->DoMove(1);
  EXPECT_DOUBLE_EQ(run.form.moto->AnimPos, 0.75 + (9.0 - 8.98));
}

TEST_F(MotoTest, SteeringSpeedPerTier) {
  struct Case {
    const char* tier;
    int tickBase;
    bool fast, fastest;
    int pixelsIn60Frames;
  };
  // Sixty frames hold 12 multiples of 5, 15 of 4 and 30 of 2. Fast is therefore 15 steps of 2
  // pixels, and the fastest tier adds 30 single pixels to what the tier below gives: 15 + 30 = 45,
  // or 30 + 30 = 60.
  const Case cases[] = {
      {"normal", 30, false, false, 12},        // 1/5 a frame
      {"fast", 29, true, false, 30},           // 2/4
      {"fastest from normal", 29, false, true, 45},  // 1/4 + 1/2
      {"fastest from fast", 29, true, true, 60},     // 2/4 + 1/2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    LevelRun run(Level3Config());
    run.form.state.TickBase = static_cast<std::uint8_t>(c.tickBase);
    run.form.state.FastTier = c.fast;
    run.form.state.FastestTier = c.fastest;
    run.form.car->X = 5000;  // never at the tier gate
    // Low enough that the longest climb, 60 pixels, ends at 300, well short of the clamp at 253
    // that would cut the count.
    run.form.moto->Y = 360;
    run.Hold(game::VK_UP);
    run.Frames(60);
    EXPECT_EQ(360 - run.form.moto->Y, c.pixelsIn60Frames);
  }
}

TEST_F(MotoTest, ThrottlePushesOfEachLevel) {
  struct Case {
    const char* label;
    const LevelConfig* config;
    int tickBase;
    bool fast, finished;
    int scrollStep;
    int counter;  // as the last frame left it
    int road, finish, car, most, backFon;  // pixels pushed
  };
  // The finish line moves as far as the road once the race is finished, and not at all before.
  // Pushes add up and scale with scrollStep: two pushes of 2 pixels give the 4 of the last case.
  const Case cases[] = {
      {"1: all four", &Level1Config(), 30, false, false, 1, 12, 1, 0, 1, 0, 1},
      {"1: finished", &Level1Config(), 30, false, true, 1, 12, 1, 1, 1, 0, 1},
      {"1: road only", &Level1Config(), 30, false, true, 1, 8, 1, 1, 0, 0, 0},
      {"1: car only", &Level1Config(), 30, false, true, 1, 9, 0, 0, 1, 0, 0},
      {"1: fastest doubles", &Level1Config(), 29, false, true, 2, 66, 2, 2, 2, 0, 1},
      {"2: pit and bridge with the road", &Level2Config(), 30, false, false, 1, 4, 1, 0, 1, 1, 0},
      {"2: finished", &Level2Config(), 30, false, true, 1, 8, 1, 1, 1, 1, 0},
      {"2: nothing", &Level2Config(), 30, false, true, 1, 6, 0, 0, 0, 0, 0},
      {"3: normal", &Level3Config(), 30, false, true, 1, 12, 1, 1, 1, 0, 1},
      {"3: normal, odd", &Level3Config(), 30, false, true, 1, 3, 0, 0, 0, 0, 0},
      {"3: fast, both pushes", &Level3Config(), 29, true, true, 1, 6, 2, 2, 2, 0, 0},
      {"3: fast, second push only", &Level3Config(), 29, true, true, 1, 4, 1, 1, 1, 0, 0},
      {"3: fast, not finished", &Level3Config(), 29, true, false, 1, 6, 2, 0, 2, 0, 0},
      {"3: not fast at 29", &Level3Config(), 29, false, true, 1, 4, 0, 0, 0, 0, 0},
      {"3: fastest from fast", &Level3Config(), 29, true, true, 2, 66, 4, 4, 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelRun run(*c.config);
    RaceState& s = run.form.state;
    s.TickBase = static_cast<std::uint8_t>(c.tickBase);
    s.FastTier = c.fast;
    s.Finished = c.finished;
    s.ScrollStep = c.scrollStep;
    s.FrameCounter = static_cast<std::uint16_t>(c.counter);
    // Far to the right of the motorcycle, so that no crash in this move puts the obstacles
    // elsewhere and spoils the differences.
    run.form.car->X = 2000;
    if (run.form.most) run.form.most->X = 1980;
    const double road = run.form.road->X, finish = run.form.finish1->X;
    // Not every level has these sprites; the 0 is only a filler, as the checks below are skipped
    // for a missing one.
    const double back = run.form.backFon ? run.form.backFon->X : 0;
    const double sky = run.form.sky ? run.form.sky->X : 0;
    Press(run, false, false, true);
    run.form.moto->DoMove(1);
    // Scrolling goes left and lowers X, so old minus new gives the push as a positive number.
    EXPECT_EQ(road - run.form.road->X, c.road);
    EXPECT_EQ(finish - run.form.finish1->X, c.finish);
    EXPECT_EQ(2000 - run.form.car->X, c.car);
    if (run.form.most) {
      EXPECT_EQ(1980 - run.form.most->X, c.most);
    }
    if (run.form.backFon) {
      EXPECT_EQ(back - run.form.backFon->X, c.backFon);
    }
    if (run.form.sky) {
      EXPECT_EQ(run.form.sky->X, sky);  // never pushed
    }
  }
}

// First level: the throttle spins the car's wheels faster for that frame's
// car move, which then sets its own speed back.
TEST_F(MotoTest, TheThrottleSpinsTheTrafficCarsWheels) {
  LevelRun run(Level1Config());
  run.Frame();
  const double before = run.form.car->AnimPos;
  run.Hold(game::VK_RIGHT);
  run.Frame();
  // This holds only if the motorcycle moves before the car: it stores 0.03, the car advances by
  // that and then restores its own 0.022 for the next frame.
  EXPECT_DOUBLE_EQ(run.form.car->AnimPos, before + (9.0 - 8.97));
  EXPECT_EQ(run.form.car->AnimSpeed, 9.0 - 8.978);
  run.Hold(game::VK_RIGHT, false);
  run.Frame();
  EXPECT_DOUBLE_EQ(run.form.car->AnimPos, before + (9.0 - 8.97) + (9.0 - 8.978));
}

}  // namespace
}  // namespace trassa::levels

namespace trassa::levels {
namespace {

// The stick steers and throttles like the arrow keys once it is pushed more
// than half way; less far it does nothing.
TEST_F(MotoTest, TheJoystickDrivesTheSameStates) {
  struct Case {
    int rawX, rawY;
    bool throttle;
    double dy;  // over one steering frame
  };
  // The values lie on either side of the threshold: 20000 acts and 10000 does not. A negative
  // vertical value steers up, which lowers Y, and a push to the left neither throttles nor steers.
  const Case cases[] = {
      {20000, 0, true, 0}, {10000, 0, false, 0}, {0, -20000, false, -1},
      {0, 20000, false, 1}, {0, -10000, false, 0}, {-20000, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rawX) + "," + std::to_string(c.rawY));
    LevelRun run(Level1Config());
    run.form.DXInput.Joystick.SetRawAxis(0, c.rawX);
    run.form.DXInput.Joystick.SetRawAxis(1, c.rawY);
    run.form.state.FrameCounter = 0;  // a steering frame
    run.Frame();
    // The throttle adds its own tick to the display's, hence 2 with it and 1 without.
    EXPECT_EQ(run.form.state.DistanceTicks, c.throttle ? 2 : 1);  // the display counts one a frame
    EXPECT_EQ(run.form.moto->Y, 300 + c.dy);
  }
}

}  // namespace
}  // namespace trassa::levels
