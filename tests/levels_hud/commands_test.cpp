// SPDX-License-Identifier: GPL-3.0-or-later
// Typed commands: pause, the frame-rate figure, fire, Esc and the shortcut.
#include <gtest/gtest.h>

#include <string>

#include "levels/hud_text.h"
#include "platform/system/program_start.h"
#include "tests/support/byte_files.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels::hudtest {
namespace {

using testing::AllLevels;
using testing::CountColour;
using testing::ReadBytes;
using testing::SandboxedLevel;
using testing::ShowsText;
using testing::Snapshot;
using testing::TextLook;
using testing::WriteBytes;

// p and P, and з and З (Windows-1251 231 and 199): the P key in both layouts.
TEST(Pause, EveryPauseLetterStopsAndResumesTheFrames) {
  for (const LevelConfig* config : AllLevels()) {
    for (int key : std::initializer_list<int>{'p', 'P', 231, 199}) {
      SCOPED_TRACE(std::to_string(config->number) + " key " + std::to_string(key));
      SandboxedLevel run(*config);
      run.Step();
      const auto counter = run.state().FrameCounter;
      ASSERT_GT(counter, 0);
      run.host.PushChar(static_cast<char>(key));
      for (int i = 0; i < 5; ++i) run.Step();
      EXPECT_FALSE(run.form.DXTimer.Enabled());
      EXPECT_EQ(run.state().FrameCounter, counter);
      run.host.PushChar(static_cast<char>(key));
      run.Step();
      EXPECT_TRUE(run.form.DXTimer.Enabled());
      EXPECT_EQ(run.state().FrameCounter, counter + 1);
    }
  }
}

TEST(Pause, TheShootingLevelWritesPauseOnlyWhenPausing) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    SandboxedLevel run(*config);
    run.form.DXDraw.Fill(0);
    run.Type('p');
    const auto paused = Snapshot(run.form.DXDraw);
    const TextLook pause{300, 440, kPauseText, 25, true, game::clYellow};
    if (config->hud.pauseText) {
      EXPECT_TRUE(ShowsText(run.form, paused, pause));
    } else {
      EXPECT_EQ(CountColour(paused, {0, 0, 640, 480}, game::clYellow), 0);
    }
    run.form.DXDraw.Fill(0);
    run.Type('p');
    EXPECT_EQ(CountColour(Snapshot(run.form.DXDraw), {0, 0, 640, 480}, game::clYellow), 0);
  }
}

TEST(FrameRateFigure, CtrlFSwitchesItOnAndOff) {
  for (const LevelConfig* config : AllLevels()) {
    SandboxedLevel run(*config);
    run.Type(6);
    EXPECT_TRUE(run.state().ShowFps);
    run.Type(6);
    EXPECT_FALSE(run.state().ShowFps);
  }
}

TEST(Keys, CharactersOfNoCommandChangeNothing) {
  for (const LevelConfig* config : AllLevels()) {
    SandboxedLevel run(*config);
    const RaceState before = run.state();
    for (int key : std::initializer_list<int>{0, 'f', 'F', 'q', 'J', 'U', 'M', 13, 8, 7, 28, 200, 232, 255, 'o'})
      run.Type(static_cast<unsigned char>(key));
    const RaceState& after = run.state();
    EXPECT_TRUE(run.form.DXTimer.Enabled());
    EXPECT_FALSE(run.form.Terminated());
    EXPECT_EQ(after.ShowFps, before.ShowFps);
    EXPECT_EQ(after.FireActive, before.FireActive);
    EXPECT_EQ(after.ShortcutStep1, false);
    EXPECT_EQ(after.ShortcutStep2, false);
    EXPECT_EQ(after.DistanceLeft, before.DistanceLeft);
    EXPECT_TRUE(run.starts.started.empty());
  }
}

TEST(Fire, SpaceLaunchesFromTheMotorcyclesHeightOnlyWhereTheLevelShoots) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    SandboxedLevel run(*config);
    run.form.moto->Y = 290;
    run.Type(' ');
    if (run.form.fire == nullptr) {
      EXPECT_FALSE(run.state().FireActive);
      continue;
    }
    EXPECT_TRUE(run.state().FireActive);
    EXPECT_EQ(run.form.fire->Y, 310);
    EXPECT_EQ(run.form.fire->X, 150);
  }
}

// A second press during the flight moves the shot to the new height and
// lets it fly on from where it is.
TEST(Fire, SpaceDuringAFlightKeepsTheShotsX) {
  SandboxedLevel run(Level3Config());
  run.Type(' ');
  run.Frames(20);
  const double x = run.form.fire->X;
  ASSERT_GT(x, 150);
  run.form.moto->Y = 340;
  run.Type(' ');
  EXPECT_EQ(run.form.fire->X, x);
  EXPECT_EQ(run.form.fire->Y, 360);
}

TEST(Fire, SpaceWhilePausedWaitsForTheFrames) {
  SandboxedLevel run(Level3Config());
  run.Type('p');
  run.Type(' ');
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_TRUE(run.state().FireActive);
  EXPECT_EQ(run.form.fire->X, 150);
  run.Type('p');
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_GT(run.form.fire->X, 150);
}

// Esc gives the race up: the launcher is started by its bare name, the
// program ends without another frame, and nothing is handed on.
TEST(Escape, EndsTheLevelAndStartsTheLauncher) {
  for (const LevelConfig* config : AllLevels()) {
    for (bool paused : {false, true}) {
      SCOPED_TRACE(std::to_string(config->number) + (paused ? " paused" : ""));
      SandboxedLevel run(*config);
      const std::string handOver = run.home.TempDir() + "/buft.dat";
      WriteBytes(handOver, "Name\r\n");
      run.state().Finished = true;
      if (paused) run.Type('p');
      run.Step();
      const auto counter = run.state().FrameCounter;
      run.host.PushChar(27);
      run.host.PushChar('p');  // queued before the end: still handled
      EXPECT_FALSE(run.host.Step());
      EXPECT_TRUE(run.form.Terminated());
      EXPECT_FALSE(run.form.Closed());
      EXPECT_EQ(run.state().FrameCounter, counter);
      EXPECT_TRUE(run.PicturesReleased());
      EXPECT_EQ(run.starts.started, std::vector<std::string>{sys::ProgramPath("game.exe")});
      EXPECT_EQ(ReadBytes(handOver), "Name\r\n");
    }
  }
}

// The three letters j, u, m in this order arm the shortcut; other keys in
// between do not matter, and once armed every m repeats it.  Each case: the
// keys typed, and after which of them (1-based) the shortcut first acts.
TEST(Shortcut, ActsOnlyAfterItsLettersInOrder) {
  const struct {
    const char* keys;
    int actsAt;  // 0: never
  } cases[] = {
      {"jum", 3},   {"m", 0},      {"mju", 0},   {"jm", 0},   {"um", 0},     {"ujm", 0},
      {"jmum", 4},  {"mjum", 4},   {"jxuxm", 5}, {"juum", 4}, {"JUM", 0},    {"jUm", 0},
      {"ujum", 4},  {"ujjum", 5},  {"muj", 0},   {"jju", 0},  {"jupm", 4},
  };
  for (const LevelConfig* config : AllLevels()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(config->number) + " " + c.keys);
      SandboxedLevel run(*config);
      RaceState& s = run.state();
      s.ClockSeconds = 7;
      s.ClockTicks = 8;
      const std::string keys = c.keys;
      int actedAt = 0;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        run.Type(static_cast<unsigned char>(keys[i]));
        if (actedAt == 0 && s.DistanceLeft == 100) actedAt = static_cast<int>(i) + 1;
      }
      EXPECT_EQ(actedAt, c.actsAt);
      if (c.actsAt != 0) {
        EXPECT_EQ(ClockText(s.ClockMinutes, s.ClockSeconds, s.ClockTicks), "10:7:8");
      } else {
        EXPECT_EQ(s.DistanceLeft, 1200);
        EXPECT_EQ(s.ClockMinutes, 0);
      }
    }
  }
}

TEST(Shortcut, RepeatsOnEveryFurtherThirdLetterAndWorksWhilePaused) {
  SandboxedLevel run(Level2Config());
  RaceState& s = run.state();
  run.Type('p');
  run.TypeAll("jum");
  EXPECT_EQ(s.DistanceLeft, 100);
  s.DistanceLeft = 55;
  s.ClockMinutes = 12;
  run.Type('m');
  EXPECT_EQ(s.DistanceLeft, 100);
  EXPECT_EQ(s.ClockMinutes, 10);
  EXPECT_FALSE(run.form.DXTimer.Enabled());
}

// After the shortcut the race runs on to the finish: Finished below 24 in
// the shooting level, at 76 metres ridden.
TEST(Shortcut, BringsTheFinishNear) {
  SandboxedLevel run(Level3Config());
  run.TypeAll("jum");
  int frames = 0;
  while (!run.state().Finished && frames < 10000) {
    run.Frame();
    ++frames;
  }
  EXPECT_TRUE(run.state().Finished);
  EXPECT_EQ(run.state().DistanceLeft, 23);
  EXPECT_EQ(frames, 77 * 51);
}

}  // namespace
}  // namespace trassa::levels::hudtest
