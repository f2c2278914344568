// SPDX-License-Identifier: GPL-3.0-or-later
// The race's book kept by the display step: metres, the finish, the clock,
// the explosion's end and the close test, each in its level's order.
#include <gtest/gtest.h>

#include <string>

#include "levels/hud_text.h"
#include "platform/game/input.h"
#include "platform/system/program_start.h"
#include "tests/support/byte_files.h"
#include "tests/support/level_run.h"
#include "tests/support/screen.h"

namespace trassa::levels::hudtest {
namespace {

using testing::SandboxedLevel;
using testing::ShowsText;
using testing::Snapshot;
using testing::WriteBytes;

TEST(Metres, TakenWhenTheCounterPasses50) {
  // Counter before the step -> after it, and whether a metre was taken; the
  // throttle can make it jump from 50 to 52.
  const struct {
    std::int32_t before;
    std::int32_t after;
    bool metre;
  } cases[] = {{48, 49, false}, {49, 50, false}, {50, 0, true}, {51, 0, true}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    SandboxedLevel run(Level1Config());
    run.state().DistanceTicks = c.before;
    run.state().DistanceLeft = 700;
    run.DrawDisplayOnly();
    EXPECT_EQ(run.state().DistanceTicks, c.after);
    EXPECT_EQ(run.state().DistanceLeft, c.metre ? 699 : 700);
  }
}

TEST(Metres, OneEvery51FramesAndEvery26WithTheThrottle) {
  for (bool throttle : {false, true}) {
    SCOPED_TRACE(throttle);
    SandboxedLevel run(Level2Config());
    if (throttle) run.form.DXInput.Keyboard.SetKey(game::VK_RIGHT, true);
    int frames = 0;
    while (run.state().DistanceLeft == 1200 && frames < 200) {
      run.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, throttle ? 26 : 51);
  }
}

TEST(Metres, TheLastMetreShowsZeroAndStopsTheClock) {
  SandboxedLevel run(Level3Config());
  RaceState& s = run.state();
  s.DistanceLeft = 1;
  s.DistanceTicks = 50;
  s.ClockTicks = 17;
  run.DrawDisplayOnly();
  EXPECT_EQ(s.DistanceLeft, 0);
  EXPECT_EQ(s.ClockTicks, 17);
  const auto shot = Snapshot(run.form.DXDraw);
  EXPECT_TRUE(ShowsText(run.form, shot, {230, 450, "0 m", 9, true, game::clYellow}));
  for (int i = 0; i < 100; ++i) run.DrawDisplayOnly();
  EXPECT_EQ(s.ClockTicks, 17);
  EXPECT_EQ(s.ClockSeconds, 0);
}

// Ticks, seconds and minutes before one display step with distance left ->
// after it; the first level counts 30 ticks a second, the others 60.
TEST(RaceClock, CarriesAtTheLevelsTicksPerSecond) {
  struct Case {
    const LevelConfig& (*config)();
    std::int32_t m, s, t;
    std::int32_t em, es, et;
  };
  const Case cases[] = {
      {Level1Config, 0, 0, 28, 0, 0, 29},   {Level1Config, 0, 0, 29, 0, 1, 0},
      {Level1Config, 3, 59, 29, 4, 0, 0},   {Level2Config, 0, 0, 29, 0, 0, 30},
      {Level2Config, 0, 0, 59, 0, 1, 0},    {Level2Config, 10, 59, 59, 11, 0, 0},
      {Level3Config, 59, 59, 59, 60, 0, 0}, {Level3Config, 999, 59, 58, 999, 59, 59},
      {Level3Config, 0, 0, 30, 0, 0, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.config().number) + ": " + ClockText(c.m, c.s, c.t));
    SandboxedLevel run(c.config());
    RaceState& s = run.state();
    s.ClockMinutes = c.m;
    s.ClockSeconds = c.s;
    s.ClockTicks = c.t;
    run.DrawDisplayOnly();
    EXPECT_EQ(ClockText(s.ClockMinutes, s.ClockSeconds, s.ClockTicks), ClockText(c.em, c.es, c.et));
  }
}

TEST(RaceClock, StandsWhileNoDistanceIsLeft) {
  for (std::int32_t distance : {0, -2}) {
    RaceState s;
    s.DistanceLeft = distance;
    s.ClockTicks = 59;
    s.ClockSeconds = 59;
    AdvanceClock(s, 60);
    EXPECT_EQ(ClockText(s.ClockMinutes, s.ClockSeconds, s.ClockTicks), "0:59:59");
  }
}

TEST(RaceClock, ASecondIs30FramesInTheFirstLevelAnd60Later) {
  const struct {
    const LevelConfig& (*config)();
    int frames;
  } cases[] = {{Level1Config, 30}, {Level2Config, 60}, {Level3Config, 60}};
  for (const auto& [config, frames] : cases) {
    SandboxedLevel run(config());
    run.Frames(frames - 1);
    EXPECT_EQ(run.state().ClockSeconds, 0);
    run.Frame();
    EXPECT_EQ(run.state().ClockSeconds, 1);
    EXPECT_EQ(run.state().ClockTicks, 0);
  }
}

TEST(Finish, ReachedBelow30OrBelow24WhereTheLevelShoots) {
  const struct {
    const LevelConfig& (*config)();
    std::int32_t distance;
    bool finished;
  } cases[] = {{Level1Config, 30, false}, {Level1Config, 29, true}, {Level2Config, 30, false},
               {Level2Config, 29, true},  {Level3Config, 24, false}, {Level3Config, 23, true},
               {Level3Config, 29, false}, {Level1Config, -5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.config().number) + " at " + std::to_string(c.distance));
    SandboxedLevel run(c.config());
    run.state().DistanceLeft = c.distance;
    run.state().DistanceTicks = 0;
    run.DrawDisplayOnly();
    EXPECT_EQ(run.state().Finished, c.finished);
  }
}

TEST(Finish, NeverCleared) {
  SandboxedLevel run(Level1Config());
  run.state().Finished = true;
  run.state().DistanceLeft = 1000;
  run.DrawDisplayOnly();
  EXPECT_TRUE(run.state().Finished);
}

// The crash explosion is hidden on every step on which its position rounds,
// halves to even, to the level's end value.
TEST(ExplosionEnd, HiddenAtTheLevelsRoundedPosition) {
  const struct {
    const LevelConfig& (*config)();
    double pos;
    bool hidden;
  } cases[] = {{Level1Config, 2.5, false}, {Level1Config, 2.51, true}, {Level1Config, 3.4, true},
               {Level2Config, 3.49, false}, {Level2Config, 3.5, true}, {Level2Config, 2.9, false},
               {Level3Config, 2.5, false},  {Level3Config, 2.6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.config().number) + " at " + std::to_string(c.pos));
    SandboxedLevel run(c.config());
    run.form.bang->Visible = true;
    run.form.bang->AnimPos = c.pos;
    run.DrawDisplayOnly();
    EXPECT_EQ(run.form.bang->Visible, !c.hidden);
  }
}

// The close test runs the hand-off at once; where it comes before the
// explosion's end, the hand-off still sees the explosion shown.  The rest of
// the step still runs after the close.
TEST(CloseTest, ClosesOnceTheFinishLineHasLeftAndKeepsTheLevelsOrder) {
  const struct {
    const LevelConfig& (*config)();
    bool explosionShownAtHandOff;
  } cases[] = {{Level1Config, false}, {Level2Config, false}, {Level3Config, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config().number);
    SandboxedLevel run(c.config());
    RaceState& s = run.state();
    // What each hand-off reads.
    WriteBytes(run.home.TempDir() + "/buft.dat", "Name\r\n1\r\n2\r\n3");
    WriteBytes(run.home.TempDir() + "/ressc.dat", "");
    WriteBytes(run.home.TempDir() + "/resna.dat", "");
    WriteBytes(run.home.TempDir() + "/curd.dat", run.home.LauncherDir() + "\r\n");
    bool shownAtHandOff = false;
    sys::SetStartHook([&](const std::string&) { shownAtHandOff = run.form.bang->Visible; });
    s.Finished = true;
    s.DistanceLeft = 0;
    s.ClockTicks = 20;
    run.form.bang->Visible = true;
    run.form.bang->AnimPos = c.config().explosion.hideAtRounded;
    run.form.finish1->X = -run.form.finish1->Width;  // not yet gone
    run.DrawDisplayOnly();
    EXPECT_FALSE(run.form.Closed());
    run.form.finish1->X = -run.form.finish1->Width - 1;
    run.form.bang->Visible = true;
    run.DrawDisplayOnly();
    EXPECT_TRUE(run.form.Closed());
    EXPECT_EQ(shownAtHandOff, c.explosionShownAtHandOff);
    EXPECT_FALSE(run.form.bang->Visible);
    EXPECT_FALSE(run.form.DXTimer.Enabled());
    EXPECT_EQ(s.ClockTicks, 20);  // raised to 10 only below 10; no distance, no tick
    EXPECT_TRUE(run.errors.Messages().empty()) << run.errors.Messages().front();
  }
}

}  // namespace
}  // namespace trassa::levels::hudtest
