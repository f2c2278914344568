// SPDX-License-Identifier: GPL-3.0-or-later
// A level recorded and played back.  Each level is raced to its finish by a
// script in the golden races' manner (throttle two thirds of the time,
// steering up and down, two frame-rate changes that bring tier changes),
// with typed commands between the frames (the frame-rate figure, a pause
// and its resume while the timer stands, the shortcut to the finish, shots
// in the third level), in a world of its own (SandboxedLevel).  Its tape is
// then watched in a fresh world: whatever the watcher's keys and pads do,
// the race ends in the same state, the same sprites and the same back
// surface and leaves the same hand-over bytes; the third level enters
// nothing into the records.  Played on a clock three times slower, where
// the timer measures another frame rate, the tape's rates still decide the
// tiers.  And the three levels' tapes together, checked as a replay, give
// the time the records received.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "levels/ghost.h"
#include "levels/replay_run.h"
#include "platform/game/input.h"
#include "shared/records.h"
#include "shared/replay_file.h"
#include "shared/scramble.h"
#include "tests/support/byte_files.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/race_hash.h"

namespace trassa::levels {
namespace {

using testing::AddSprites;
using testing::AllLevels;
using testing::Fnv;
using testing::LevelParamName;
using testing::ReadBytes;
using testing::RunOptions;
using testing::SandboxedLevel;
using testing::WriteBytes;

constexpr std::uint32_t kSeed = 20261220;
constexpr int kMaxSteps = 40000;
const std::string kName = "\xC2\xE0\xF1\xFF";  // a Cyrillic name in Windows-1251

struct Script {
  bool right, up, down;
  int frameRate;
  std::string typed;  // before this step's frame
};

Script At(const LevelConfig& config, int step) {
  Script s;
  s.right = (step / 150) % 3 != 2;
  const int phase = (step / 90) % 4;
  s.up = phase == 1 || (phase == 2 && (step / 360) % 3 == 1);
  s.down = phase == 3 || (phase == 2 && (step / 360) % 3 == 1);
  s.frameRate = step < 2000 ? 550 : step < 3000 ? 1000 : 300;
  if (step == 200) s.typed = "\x06";  // Ctrl+F
  if (step == 700 || step == 740) s.typed = "p";
  if (step == 1500) s.typed = "jum";
  if (config.finishBanner && (step == 300 || step == 1100 || step == 2300 || step == 2400)) s.typed = " ";
  return s;
}

std::uint64_t SpritesHash(TForm1& form) {
  Fnv h;
  AddSprites(h, form);
  return h.Value();
}

// Everything a level's end is made of.
struct LevelEnd {
  RaceState state;
  std::uint64_t sprites = 0;
  std::vector<std::uint16_t> surface;
  std::optional<std::string> handOver;
  std::optional<std::string> pairScores;
  std::optional<std::string> pairNames;
  std::vector<std::string> started;
  bool closed = false;
  game::RaceTape tape;
  std::optional<std::string> part;  // what the level left in Temp for the last one
};

// The files a level finds as the chain leaves them: the hand-over the
// earlier level wrote, the plain records pair and the launcher's folder.
void SetUpWorld(SandboxedLevel& run, const std::string& handOver) {
  run.home.WriteTempFile("buft.dat", handOver);
  run.home.WriteTempFile("ressc.dat", "");
  run.home.WriteTempFile("resna.dat", "");
  run.home.WriteTempFile("curd.dat", run.home.LauncherDir() + "\r\n");
}

LevelEnd EndOf(SandboxedLevel& run, bool closed) {
  LevelEnd end;
  end.state = run.form.state;
  end.sprites = SpritesHash(run.form);
  const auto pixels = run.form.DXDraw.Surface().Pixels();
  end.surface.assign(pixels.begin(), pixels.end());
  end.handOver = ReadBytes(run.home.TempFile("buft.dat"));
  end.pairScores = ReadBytes(run.home.LauncherDir() + "/ressc.dat");
  end.pairNames = ReadBytes(run.home.LauncherDir() + "/resna.dat");
  for (const std::string& started : run.starts.started)
    end.started.push_back(started.starts_with(run.home.Path()) ? started.substr(run.home.Path().size()) : started);
  end.closed = closed;
  end.tape = run.form.Tape.Tape();
  end.part = ReadBytes(run.home.TempFile("replay_" + std::to_string(run.form.config.number) + ".dat"));
  return end;
}

// The scripted race, recorded, to its end; `more` is typed besides at the
// steps it says.
LevelEnd Race(const LevelConfig& config, const std::string& handOver, RunOptions options = {},
              const std::map<int, std::string>& more = {}) {
  options.seed = kSeed;
  options.record = true;
  options.start = false;
  SandboxedLevel run(config, options);
  SetUpWorld(run, handOver);
  run.host.Start();
  for (int step = 0; step < kMaxSteps && run.host.Running(); ++step) {
    const Script s = At(config, step);
    run.Hold(game::VK_RIGHT, s.right);
    run.Hold(game::VK_UP, s.up);
    run.Hold(game::VK_DOWN, s.down);
    run.form.DXTimer.FrameRateOverride = s.frameRate;
    for (char c : s.typed) run.host.PushChar(c);
    if (const auto it = more.find(step); it != more.end())
      for (char c : it->second) run.host.PushChar(c);
    run.Step();
  }
  return EndOf(run, run.form.Closed());
}

// The tape watched: the watcher holds other keys and types letters of the
// race's commands, none of which may drive it.
LevelEnd Watch(const LevelConfig& config, const std::string& handOver, const game::RaceTape& tape,
               std::int64_t microsAStep = 1000) {
  RunOptions options;
  options.seed = 1;  // the tape's seed wins
  options.kind = RunKind::kWatch;
  options.tape = tape;
  options.start = false;
  SandboxedLevel run(config, options);
  SetUpWorld(run, handOver);
  run.host.Start();
  for (int step = 0; step < 4 * kMaxSteps && run.host.Running(); ++step) {
    run.Hold(game::VK_RIGHT, step % 7 == 0);
    run.Hold(game::VK_UP, step % 5 == 0);
    if (step % 997 == 0) run.host.PushChar(step % 2 == 0 ? 'j' : ' ');
    run.clock.AdvanceMicros(microsAStep);
    run.host.Step();
  }
  return EndOf(run, run.form.Closed());
}

// The corner a watched race's mark is drawn in.
bool InMarkCorner(std::size_t pixel) { return pixel % 640 < 200 && pixel / 640 < 24; }

void ExpectSameEnd(const LevelEnd& watched, const LevelEnd& raced) {
  EXPECT_TRUE(watched.state == raced.state);
  EXPECT_EQ(watched.state.ClockMinutes, raced.state.ClockMinutes);
  EXPECT_EQ(watched.state.ClockSeconds, raced.state.ClockSeconds);
  EXPECT_EQ(watched.state.ClockTicks, raced.state.ClockTicks);
  EXPECT_EQ(watched.sprites, raced.sprites);
  // The same picture, but for the mark that says it is a replay.
  ASSERT_EQ(watched.surface.size(), raced.surface.size());
  std::size_t differ = 0, differInCorner = 0;
  for (std::size_t i = 0; i < raced.surface.size(); ++i) {
    if (watched.surface[i] == raced.surface[i]) continue;
    ++(InMarkCorner(i) ? differInCorner : differ);
  }
  EXPECT_EQ(differ, 0u) << "the last back surface differs";
  EXPECT_GT(differInCorner, 20u) << "no replay mark";
  EXPECT_EQ(watched.handOver, raced.handOver);
  EXPECT_EQ(watched.closed, raced.closed);
}

class Replayed : public ::testing::TestWithParam<const LevelConfig*> {};

TEST_P(Replayed, WatchedItEndsAsTheRaceDid) {
  const LevelConfig& config = *GetParam();
  const std::string handOver = "Player\r\n3\r\n10\r\n10";
  const LevelEnd raced = Race(config, handOver);
  ASSERT_TRUE(raced.closed) << "the script does not finish the level";
  EXPECT_TRUE(raced.state.Finished);
  EXPECT_TRUE(raced.state.FastTier || raced.state.FastestTier) << "no tier change";
  EXPECT_LT(raced.state.Lives, 100) << "no crash";
  EXPECT_GT(raced.tape.typed.size(), 5u);

  const LevelEnd watched = Watch(config, handOver, raced.tape);
  ExpectSameEnd(watched, raced);
  // What follows the level: the next level, or for the last one the
  // launcher; a watched race enters nothing into the records and leaves no
  // part of a replay.
  EXPECT_EQ(watched.started, raced.started);
  EXPECT_FALSE(watched.part.has_value());
  if (config.handOver.handOff == HandOff::EnterRecords) {
    ASSERT_TRUE(raced.pairScores.has_value());
    EXPECT_FALSE(watched.pairScores.has_value());
    EXPECT_FALSE(watched.pairNames.has_value());
  } else {
    // The part the race left for the last level holds its tape and clocks.
    ASSERT_TRUE(raced.part.has_value());
    const std::optional<shared::Replay> part = shared::DecodeReplay(*raced.part);
    ASSERT_TRUE(part.has_value());
    EXPECT_TRUE(shared::ReplayFits(*part));
    ASSERT_EQ(part->levels.size(), 1u);
    EXPECT_EQ(part->levels[0].number, config.number);
    EXPECT_EQ(game::DecodeTape(part->levels[0].tape), raced.tape);
    const shared::RaceClock start =
        config.handOver.readsHandOverFile ? shared::RaceClock{3, 10, 10} : shared::RaceClock{};
    EXPECT_EQ(part->levels[0].start, start);
    EXPECT_EQ(part->levels[0].end,
              (shared::RaceClock{raced.state.ClockMinutes, raced.state.ClockSeconds, raced.state.ClockTicks}));
  }
}

// The timer of the watching machine runs a third as fast and measures a
// frame rate of its own (which alone would give the fastest tier); the
// tape's rates decide.
TEST_P(Replayed, AnotherFrameRateHistoryGivesTheRecordedTiers) {
  const LevelConfig& config = *GetParam();
  const std::string handOver = "Player\r\n3\r\n10\r\n10";
  const LevelEnd raced = Race(config, handOver);
  const LevelEnd watched = Watch(config, handOver, raced.tape, 3000);
  EXPECT_EQ(watched.state.TickBase, raced.state.TickBase);
  EXPECT_EQ(watched.state.FastTier, raced.state.FastTier);
  EXPECT_EQ(watched.state.FastestTier, raced.state.FastestTier);
  ExpectSameEnd(watched, raced);
}

// The race with the best run's ghost beside it, on, off and switched with
// G (and its Russian letter) during the race: the same race, the same tape
// but for the G keys, the same hand-over; only the picture has the ghost.
TEST_P(Replayed, TheGhostChangesNothingOfTheRace) {
  const LevelConfig& config = *GetParam();
  const std::string handOver = "Player\r\n3\r\n10\r\n10";
  const LevelEnd best = Race(config, handOver);
  RunOptions withGhost;
  withGhost.ghost = GhostRun{best.tape, {3, 10, 10}};
  RunOptions ghostOff = withGhost;
  ghostOff.ghostShown = false;
  const LevelEnd on = Race(config, handOver, withGhost);
  const LevelEnd off = Race(config, handOver, ghostOff);
  const LevelEnd switched = Race(config, handOver, withGhost, {{900, "g"}, {2600, "\xEF"}});
  const LevelEnd none = Race(config, handOver);
  EXPECT_EQ(switched.tape.typed.size(), none.tape.typed.size() + 2);
  for (const LevelEnd* end : {&on, &off, &switched}) {
    EXPECT_TRUE(end->state == none.state);
    EXPECT_EQ(end->sprites, none.sprites);
    if (end != &switched) {
      EXPECT_EQ(end->tape, none.tape);
    }
    EXPECT_EQ(end->handOver, none.handOver);
    EXPECT_EQ(end->pairScores, none.pairScores);
    EXPECT_EQ(end->pairNames, none.pairNames);
    EXPECT_EQ(end->started, none.started);
  }
  EXPECT_TRUE(off.surface == none.surface);
}

INSTANTIATE_TEST_SUITE_P(All, Replayed, ::testing::ValuesIn(AllLevels()), LevelParamName());

// A whole race: the three levels raced one after another, each from the
// hand-over the one before left, and their tapes checked as one replay.
TEST(ReplayCheck, TheLevelsPlayedAgainGiveTheTimeTheRecordsReceived) {
  std::string handOver = kName + "\r\n";
  shared::Replay replay = shared::NewReplay();
  replay.name = kName;
  LevelEnd last;
  for (const LevelConfig* config : AllLevels()) {
    last = Race(*config, handOver);
    ASSERT_TRUE(last.closed);
    if (last.handOver) handOver = *last.handOver;
    const shared::RaceClock start = replay.levels.empty() ? shared::RaceClock{} : replay.levels.back().end;
    replay.levels.push_back({config->number,
                             start,
                             {last.state.ClockMinutes, last.state.ClockSeconds, last.state.ClockTicks},
                             game::EncodeTape(last.tape)});
  }
  // The time the records received, as their score line.
  ASSERT_TRUE(last.pairScores.has_value());
  const std::string scoreLine =
      shared::ShiftLine(last.pairScores->substr(0, last.pairScores->find('\r')), 256 - shared::kScrambleOffset);
  replay.value = std::stoi(scoreLine);
  EXPECT_EQ(replay.value, shared::ScoreValue(replay.levels.back().end));

  const ReplayCheck check = CheckReplay(replay);
  EXPECT_EQ(check.outcome, ReplayCheck::Outcome::kSame);
  EXPECT_EQ(check.reproduced, replay.value);

  // Another recorded time: the same race, reported as differing.
  shared::Replay claimed = replay;
  claimed.value += 1;
  EXPECT_EQ(CheckReplay(claimed).outcome, ReplayCheck::Outcome::kDiffers);
  EXPECT_EQ(CheckReplay(claimed).reproduced, replay.value);

  // A tape with its throttle let go for a while rides another race.
  shared::Replay changed = replay;
  game::RaceTape tape = *game::DecodeTape(changed.levels[1].tape);
  std::vector<game::RaceTape::StatesChange> states;
  for (game::RaceTape::StatesChange change : tape.states) {
    change.states &= ~(std::uint64_t{1} << game::isRight);
    if (states.empty() ? change.states != 0 : change.states != states.back().states) states.push_back(change);
  }
  tape.states = states;
  changed.levels[1].tape = game::EncodeTape(tape);
  const ReplayCheck other = CheckReplay(changed);
  EXPECT_EQ(other.outcome, ReplayCheck::Outcome::kDiffers);
  EXPECT_NE(other.reproduced, replay.value);
}

TEST(ReplayCheck, ReplaysThisBuildCannotPlayAreRefused) {
  shared::Replay replay = shared::NewReplay();
  for (int number = 1; number <= 3; ++number) replay.levels.push_back({number, {}, {}, game::EncodeTape({})});
  shared::Replay otherFingerprint = replay;
  otherFingerprint.fingerprint.back() = otherFingerprint.fingerprint.back() == '0' ? '1' : '0';
  shared::Replay twoLevels = replay;
  twoLevels.levels.pop_back();
  shared::Replay brokenTape = replay;
  brokenTape.levels[2].tape = "\x01";
  for (const shared::Replay* refused : {&otherFingerprint, &twoLevels, &brokenTape}) {
    const ReplayCheck check = CheckReplay(*refused);
    EXPECT_EQ(check.outcome, ReplayCheck::Outcome::kNotThisVersion);
    EXPECT_FALSE(check.reproduced.has_value());
  }
  // Empty tapes of this build are played: nothing held, the race never
  // finishes in time (the obstacles end the game), and it differs.
  EXPECT_EQ(CheckReplay(replay).outcome, ReplayCheck::Outcome::kDiffers);
}

}  // namespace
}  // namespace trassa::levels
