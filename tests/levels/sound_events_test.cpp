// SPDX-License-Identifier: GPL-3.0-or-later
// The race's sound events: raised where the race does the thing, once each,
// and without changing anything of the race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/step_rule.h"
#include "platform/game/input.h"
#include "tests/support/level_run.h"
#include "tests/support/sound_recorder.h"

namespace trassa::levels {
namespace {

using testing::LevelRun;
using testing::RunOptions;
using testing::ScratchHome;
using trassa::testing::SoundRecorder;

// Runs levels with a SoundRecorder handed in through RunOptions and compares the names it collects
// with what the race state shows. One test drives a heard and a silent run of the same seed
// through one script, At giving a frame's input and Drive applying it, and ties each loss of lives
// to its event. The other two press keys or place sprites by hand and compare the whole list of
// events in order. The fixture writes the hand-over file in its constructor, before a test body
// builds a level.
class RaceSounds : public ::testing::Test {
 protected:
  RaceSounds() { home_.WriteTempFile("buft.dat", "Ann\r\n1\r\n10\r\n10"); }
  ScratchHome home_;
};

// The throttle two thirds of the time, steering up and down in turns, the
// frame rate changed twice (so the speed tier changes, as in the golden
// races), and in the level that shoots a shot now and then.
struct Script {
  bool right, up, down, fire;
  int frameRate;
};
// Depends on the frame number alone, so both runs of a pair get the same input. Steering repeats
// after 4 * 90 = 360 frames, the throttle after 3 * 150 = 450: on frame 400 the throttle is off
// (400 / 150 = 2) and phase is 0, so nothing is held.
Script At(int frame) {
  const int phase = (frame / 90) % 4;
  return {(frame / 150) % 3 != 2, phase == 1, phase == 3, frame % 400 == 7,
          frame < 2000 ? 550 : frame < 3000 ? 1000 : 300};
}

void Drive(LevelRun& run, const Script& s) {
  // False is passed on as well as true, so a key held on one frame is let go on a later one.
  run.Hold(game::VK_RIGHT, s.right);
  run.Hold(game::VK_UP, s.up);
  run.Hold(game::VK_DOWN, s.down);
  run.form.DXTimer.FrameRateOverride = s.frameRate;
  if (s.fire) run.form.FormKeyPress(*std::string(" ").data());
}

// The crash event each level raises, and whether the police car counts.
struct LevelCase {
  const LevelConfig* config;
  const char* crash;
};

TEST_F(RaceSounds, EveryCrashSoundsOnItsFrameAndTheRaceIsTheSame) {
  for (const LevelCase& c : {LevelCase{&Level1Config(), "crash"}, LevelCase{&Level2Config(), "pit fall"},
                             LevelCase{&Level3Config(), "crash"}}) {
    SCOPED_TRACE(c.config->number);
    SoundRecorder sound;
    RunOptions heard;
    heard.seed = 4242;
    heard.sound = &sound;
    RunOptions silent;
    silent.seed = 4242;
    LevelRun a(*c.config, heard);
    LevelRun b(*c.config, silent);
    int crashes = 0;
    int frames = 0;
    for (int frame = 0; frame < 4000 && a.form.DXTimer.Enabled(); ++frame) {
      const Script s = At(frame);
      Drive(a, s);
      Drive(b, s);
      const std::int32_t lives = a.form.state.Lives;
      // The recorder's list grows over the whole race; its length before the step marks where this
      // frame's events begin.
      const std::size_t eventsBefore = sound.events.size();
      a.Step();
      b.Step();
      ++frames;
      // One load for each frame, no more and no fewer; the check also stops the test before back()
      // could meet an empty list.
      ASSERT_EQ(sound.loads.size(), static_cast<std::size_t>(frames));
      EXPECT_EQ(sound.loads.back().throttle, s.right);
      EXPECT_EQ(sound.loads.back().tier, TierOf(a.form.state));
      std::vector<std::string> now(sound.events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), sound.events.end());
      std::erase_if(now, [](const std::string& e) {
        return e == "shot" || e == "barrier hit" || e == "explosion" || e == "finish";
      });
      const std::int32_t lost = lives - a.form.state.Lives;
      if (lost == 0) {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(now.empty()) << frame << ": " << now.front();
        continue;
      }
      ++crashes;
      ASSERT_FALSE(now.empty()) << "no sound for the crash on frame " << frame;
      EXPECT_EQ(now.front(), lost == 10 ? std::string("police crash") : std::string(c.crash)) << frame;
      // A crash that stops the timer is followed by a second event on the same frame; while the
      // timer runs on, the crash event stands alone.
      EXPECT_EQ(now.size(), a.form.DXTimer.Enabled() ? 1u : 2u) << frame;
      if (now.size() == 2) {
        EXPECT_EQ(now.back(), "game over");
      }
    }
    // A race without a crash would have tested nothing but silence.
    EXPECT_GT(crashes, 0);
    // The same race with and without ears.
    EXPECT_EQ(a.form.state.FrameCounter, b.form.state.FrameCounter);
    EXPECT_EQ(a.form.state.Lives, b.form.state.Lives);
    EXPECT_EQ(a.form.state.DistanceLeft, b.form.state.DistanceLeft);
    EXPECT_EQ(a.form.state.HitCount, b.form.state.HitCount);
    for (int i = 0; i < a.form.DXSpriteEngine.Count(); ++i) {
      EXPECT_EQ(a.form.DXSpriteEngine[i].X, b.form.DXSpriteEngine[i].X) << i;
      EXPECT_EQ(a.form.DXSpriteEngine[i].Y, b.form.DXSpriteEngine[i].Y) << i;
      EXPECT_EQ(a.form.DXSpriteEngine[i].AnimPos, b.form.DXSpriteEngine[i].AnimPos) << i;
    }
    for (int y = 0; y < 480; y += 7)
      for (int x = 0; x < 640; x += 5) ASSERT_EQ(a.form.DXDraw.Pixel(x, y), b.form.DXDraw.Pixel(x, y));
  }
}

TEST_F(RaceSounds, PauseSilencesAndResumesWithEveryPauseLetter) {
  for (const unsigned char key : std::vector<unsigned char>{'p', 'P', 231, 199}) {
    SCOPED_TRACE(int{key});
    SoundRecorder sound;
    RunOptions options;
    options.sound = &sound;
    LevelRun run(Level3Config(), options);
    run.Steps(10);
    run.host.PushChar(static_cast<char>(key));
    run.Step();
    EXPECT_EQ(sound.events, std::vector<std::string>{"pause"});
    const std::size_t loads = sound.loads.size();
    run.Steps(10);
    EXPECT_EQ(sound.loads.size(), loads);  // no frames, no load
    run.host.PushChar(static_cast<char>(key));
    run.Steps(10);
    EXPECT_EQ(sound.events, (std::vector<std::string>{"pause", "resume"}));
    // Ten steps were made, but nine loads are enough: the step that takes the key need not bring a
    // frame.
    EXPECT_GE(sound.loads.size(), loads + 9);
  }
}

TEST_F(RaceSounds, GameOverFinishOnceAndShotsWhereTheyFly) {
  SoundRecorder sound;
  RunOptions options;
  options.sound = &sound;
  {
    LevelRun run(Level1Config(), options);
    run.form.FormKeyPress(*std::string(" ").data());  // no fire key here
    // Near the end of the distance, so that 200 frames reach the finish and leave room for a
    // wrongly repeated event to show.
    run.form.state.DistanceLeft = 30;
    run.form.state.DistanceTicks = 50;
    run.Frames(200);
    EXPECT_TRUE(run.form.state.Finished);
    EXPECT_EQ(sound.events, std::vector<std::string>{"finish"});
    sound.events.clear();
    // Few enough lives for a single crash to end the game.
    run.form.state.Lives = 5;
    run.form.car->X = 110;
    run.form.car->Y = run.form.moto->Y;
    run.form.state.CarAnimStart = 0;
    run.Frame();
    EXPECT_EQ(sound.events, (std::vector<std::string>{"crash", "game over"}));
    sound.events.clear();
    run.host.Finish();
    EXPECT_EQ(sound.events, std::vector<std::string>{"stop"});
  }
  // Whatever the end of the first run added is dropped, so the third level's list starts empty.
  sound.events.clear();
  LevelRun run(Level3Config(), options);
  // The barrier across the shot's rest position: each shot hits at once.
  run.form.car->X = 150;
  run.form.car->Y = 312;
  for (int shot = 1; shot <= 2; ++shot) {
    // The shot is fired with the motorcycle level with the barrier. Moved to 200, its lower edge
    // is at 258, above the barrier's top at 312, so the frame brings a hit by the shot and no
    // crash.
    run.form.moto->Y = 300;
    run.form.FormKeyPress(*std::string(" ").data());
    run.form.moto->Y = 200;
    run.form.state.FrameCounter = 1;  // no flight step
    run.Frame();
    run.form.car->X = 165;
  }
  EXPECT_EQ(sound.events, (std::vector<std::string>{"shot", "barrier hit", "shot", "explosion"}));
}

}  // namespace
}  // namespace trassa::levels
