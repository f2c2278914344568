// SPDX-License-Identifier: GPL-3.0-or-later
// The projectile of the shooting level, the hit count and the barrier's
// second explosion.
#include <gtest/gtest.h>

#include "tests/support/level_run.h"

namespace trassa::levels::hudtest {
namespace {

using testing::SandboxedLevel;

class Shooting : public ::testing::Test {
 protected:
  Shooting() : run(Level3Config()), s(run.state()), fire(*run.form.fire), car(*run.form.car), blast(*run.form.bang2) {}

  // A barrier across the rest position of a shot launched from the
  // motorcycle's height; the motorcycle itself is then steered up out of the
  // barrier's way (its band stops it at Y 253, above the barrier's top 312),
  // so the hit is not followed by a crash.
  void BarrierOnTheLine() {
    run.form.moto->Y = 300;
    car.X = 150;
    car.Y = 312;
    run.form.moto->Y = 200;
  }
  void Launch() {
    const double motoY = run.form.moto->Y;
    run.form.moto->Y = 300;
    run.Type(' ');
    run.form.moto->Y = motoY;
  }
  void ExpectAtRest() {
    EXPECT_EQ(fire.X, 150);
    EXPECT_EQ(fire.Y, 0);
    EXPECT_FALSE(fire.Visible);
    EXPECT_FALSE(s.FireActive);
  }
  // One frame on which the projectile sees an odd frame counter: no flight
  // step, the shot stays at its rest X.
  void FrameWithoutFlightStep() {
    s.FrameCounter = 1;
    run.Frame();
  }
  // The barrier far away, where nothing touches it.
  void BarrierAway() {
    car.X = 1500;
    car.Y = 300;
  }

  SandboxedLevel run;
  RaceState& s;
  TFire& fire;
  TCar& car;
  TBang2& blast;
};

TEST_F(Shooting, ALaunchedShotHitsBeforeItsFirstFlightStep) {
  BarrierOnTheLine();
  Launch();
  FrameWithoutFlightStep();
  EXPECT_EQ(s.HitCount, 1);
  ExpectAtRest();
  EXPECT_EQ(s.Lives, 100);
  EXPECT_FALSE(blast.Visible);
}

TEST_F(Shooting, AShotAtRestNeverTouchesTheBarrier) {
  BarrierOnTheLine();
  FrameWithoutFlightStep();
  EXPECT_EQ(s.HitCount, 0);
}

TEST_F(Shooting, TheSecondHitInARowBlowsTheBarrierUp) {
  BarrierOnTheLine();
  Launch();
  FrameWithoutFlightStep();
  ASSERT_EQ(s.HitCount, 1);
  car.X = 165;  // still across the shot's rest position, 150 to 179
  const double hitX = car.X, hitY = car.Y;
  Launch();
  FrameWithoutFlightStep();
  EXPECT_TRUE(blast.Visible);
  // Placed where the barrier was hit; its own base step has run once.
  EXPECT_EQ(blast.X, hitX - 40);
  EXPECT_EQ(blast.Y, hitY - 10);
  EXPECT_EQ(blast.Z(), 1);
  EXPECT_EQ(blast.AnimCount, 3);
  EXPECT_EQ(blast.AnimStart, 0);
  EXPECT_DOUBLE_EQ(blast.AnimSpeed, 9.0 - 8.955);
  EXPECT_DOUBLE_EQ(blast.AnimPos, 9.0 - 8.955);
  EXPECT_EQ(s.HitCount, 2);
  ExpectAtRest();
  // The barrier stays under the explosion; the count is cleared on the
  // projectile's next move.
  EXPECT_LT(car.X, 170);
  run.Frame();
  EXPECT_EQ(s.HitCount, 0);
}

TEST_F(Shooting, AMissBetweenTwoHitsClearsTheCount) {
  BarrierOnTheLine();
  Launch();
  FrameWithoutFlightStep();
  ASSERT_EQ(s.HitCount, 1);
  BarrierAway();
  Launch();
  fire.X = 670;
  s.FrameCounter = 0;
  run.Frame();  // one flight step past 670
  EXPECT_EQ(s.HitCount, 0);
  ExpectAtRest();
  BarrierOnTheLine();
  Launch();
  FrameWithoutFlightStep();
  EXPECT_EQ(s.HitCount, 1);
  EXPECT_FALSE(blast.Visible);
}

TEST_F(Shooting, TwoHitsDuringTheExplosionRestartItWhereTheBarrierIs) {
  for (int hit = 0; hit < 2; ++hit) {
    BarrierOnTheLine();
    Launch();
    FrameWithoutFlightStep();
  }
  ASSERT_TRUE(blast.Visible);
  run.Frames(10);
  ASSERT_GT(blast.AnimPos, 0.4);
  for (int hit = 0; hit < 2; ++hit) {
    BarrierOnTheLine();
    car.Y = 318;
    Launch();
    FrameWithoutFlightStep();
  }
  EXPECT_TRUE(blast.Visible);
  EXPECT_DOUBLE_EQ(blast.AnimPos, 9.0 - 8.955);
  EXPECT_EQ(blast.Y, 308);
}

// 521 one-pixel steps carry a shot from X 150 past 670: every frame at
// TickBase 29, every 2nd frame at 30 (1041 or 1042 frames by the phase of the
// frame counter at the launch).
TEST_F(Shooting, AMissTakes521FlightSteps) {
  const struct {
    std::uint8_t tickBase;
    std::uint16_t counter;
    int frames;
  } cases[] = {{29, 0, 521}, {29, 1, 521}, {30, 0, 1041}, {30, 1, 1042}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tickBase) + " from " + std::to_string(c.counter));
    SandboxedLevel level(Level3Config());
    RaceState& st = level.state();
    st.TickBase = c.tickBase;
    st.FrameCounter = c.counter;
    level.form.car->X = 5000;
    level.form.moto->Y = 300;
    level.Type(' ');
    int frames = 0;
    double lastX = 0;
    while (st.FireActive && frames < 2000) {
      lastX = level.form.fire->X;
      level.Frame();
      ++frames;
      if (st.FireActive) {
        ASSERT_TRUE(level.form.fire->Visible || level.form.fire->X == 150);
        ASSERT_EQ(level.form.fire->Y, 320);
      }
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(lastX, 670);
    EXPECT_EQ(level.form.fire->X, 150);
  }
}

// Once the explosion's position rounds to 3 the barrier comes back at
// X = 700 with a fresh height, the explosion is hidden and any shot reset.
TEST_F(Shooting, TheEndOfTheExplosionPutsTheBarrierBackAt700) {
  const struct {
    double pos;
    bool ends;
  } cases[] = {{2.5, false}, {2.4, false}, {2.51, true}, {2.97, true}, {3.4, true}, {2.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    SandboxedLevel level(Level3Config());
    TFire& f = *level.form.fire;
    level.form.bang2->Visible = true;
    level.form.bang2->AnimPos = c.pos;
    level.form.car->X = 400;
    level.form.car->Y = 1000;
    level.state().HitCount = 1;
    level.Type(' ');
    f.X = 300;
    f.DoMove(1);
    EXPECT_EQ(level.form.bang2->Visible, !c.ends);
    if (c.ends) {
      EXPECT_EQ(level.form.car->X, 700);
      EXPECT_GE(level.form.car->Y, 277);
      EXPECT_LE(level.form.car->Y, 358);
      EXPECT_EQ(f.X, 150);
      EXPECT_FALSE(level.state().FireActive);
      EXPECT_EQ(level.state().HitCount, 0);
    } else {
      EXPECT_EQ(level.form.car->X, 400);
      EXPECT_TRUE(level.state().FireActive);
      EXPECT_EQ(level.state().HitCount, 1);
    }
  }
}

// At AnimBase 9.0 the explosion is shown for 56 frames, and the barrier is
// put back on each of the 11 frames whose position lies above 2.5 before the
// base step stops it at 2.
TEST_F(Shooting, TheExplosionRunsItsCourse) {
  for (int hit = 0; hit < 2; ++hit) {
    BarrierOnTheLine();
    Launch();
    FrameWithoutFlightStep();
  }
  ASSERT_TRUE(blast.Visible);
  int shown = 1;
  int putBack = 0;
  for (int frame = 0; frame < 200; ++frame) {
    car.X = 300;
    car.Y = 400;
    run.Frame();
    if (blast.Visible) ++shown;
    if (car.X >= 699) ++putBack;
  }
  EXPECT_EQ(shown, 56);
  EXPECT_EQ(putBack, 11);
  EXPECT_FALSE(blast.Visible);
  EXPECT_EQ(blast.AnimPos, 2);
  EXPECT_EQ(blast.AnimSpeed, 0);
}

}  // namespace
}  // namespace trassa::levels::hudtest
