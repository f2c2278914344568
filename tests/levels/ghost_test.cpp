// SPDX-License-Identifier: GPL-3.0-or-later
// Racing the best run.  The race rides without the throttle; the best run
// held it from its first frame, so it is ahead and faster.  The best run's
// own state at the race's moment comes from a level played from its tape
// apart from the race, and the frame must show its motorcycle there, half
// transparent, over the very picture the race has without a ghost; the
// split time at the first mark is the race's clock less the best run's
// there.  G switches both off and on, and the setting with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "levels/ghost.h"
#include "levels/replay_run.h"
#include "platform/game/image_list.h"
#include "platform/system/settings.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::LevelParamName;
using testing::RunOptions;
using testing::SandboxedLevel;
using testing::Snapshot;

// A best run that held the throttle from the first frame to the last.
game::RaceTape ThrottleHeld() {
  game::RaceTape tape;
  tape.seed = 77;
  tape.frames = 90'000;
  tape.states = {{1, std::uint64_t{1} << game::isRight}};
  tape.rates = {{1, 1000}};
  return tape;
}

RunOptions WithGhost(const shared::RaceClock& start, bool shown = true) {
  RunOptions options;
  options.ghost = GhostRun{ThrottleHeld(), start};
  options.ghostShown = shown;
  return options;
}

// The best run's state after `frames` of its own frames.
struct BestAt {
  RaceState state;
  int y;
  int pattern;
};
BestAt BestRunAfter(const LevelConfig& config, const shared::RaceClock& start, int frames) {
  SimulatedLevel best(config, ThrottleHeld(), start);
  for (int i = 0; i < frames; ++i) EXPECT_TRUE(best.NextFrame());
  const TMoto& moto = *best.Form().moto;
  return {best.State(), static_cast<int>(std::trunc(moto.Y)),
          moto.AnimStart + static_cast<int>(std::trunc(moto.AnimPos))};
}

class GhostTest : public ::testing::TestWithParam<const LevelConfig*> {
 protected:
  const LevelConfig& Config() const { return *GetParam(); }
};

// The race's clock stands at N ticks after N frames (from 0:0:0); the best
// run that started this level at a later clock has ridden that much less of
// it, and one that starts later still is not there yet.
TEST_P(GhostTest, TheBestRunRidesWhereItWasAtThisMoment) {
  constexpr int kFrames = 900;
  const int tps = Config().hud.clockTicksPerSecond;
  const struct {
    shared::RaceClock start;
    int bestFrames;  // of the best run at the race's moment; 0: not there
  } cases[] = {
      {{0, 0, 0}, kFrames},
      {{0, 5, 0}, kFrames - 5 * tps},
      {{0, 30, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.seconds);
    // The first level starts every race at 0:0:0.
    if (!Config().handOver.readsHandOverFile && c.start.seconds != 0) continue;
    SandboxedLevel plain(Config());
    SandboxedLevel raced(Config(), WithGhost(c.start));
    plain.Frames(kFrames);
    raced.Frames(kFrames);
    ASSERT_TRUE(plain.state() == raced.state());
    const std::vector<std::uint16_t> without = Snapshot(plain.form.DXDraw);
    const std::vector<std::uint16_t> with = Snapshot(raced.form.DXDraw);
    const auto& noted = raced.form.Picture().ghost;
    if (c.bestFrames == 0) {
      EXPECT_FALSE(noted.has_value());
      EXPECT_TRUE(with == without);
      continue;
    }
    const BestAt best = BestRunAfter(Config(), c.start, c.bestFrames);
    ASSERT_EQ(ClockInTicks(best.state, tps), ClockInTicks(raced.state(), tps));
    const int x = 100 + static_cast<int>((DistanceRidden(best.state) - DistanceRidden(raced.state())) *
                                         Ghost::kPixelsPerMetre / 51);
    EXPECT_GT(x, 130) << "the best run is ahead";
    ASSERT_TRUE(noted.has_value());
    EXPECT_EQ(noted->x, x);
    EXPECT_EQ(noted->y, best.y);
    EXPECT_EQ(noted->pattern, best.pattern);
    // The picture without the ghost, and over it the motorcycle's pattern
    // half transparent: exactly the picture with the ghost.
    game::Surface565 expected(640, 480);
    std::copy(without.begin(), without.end(), expected.Pixels().begin());
    const auto moto = raced.form.DXImageList1.Find("Moto").Prepared();
    game::TPictureCollectionItem::DrawHalf(*moto, expected, x, best.y, best.pattern);
    const auto expectedPixels = expected.Pixels();
    EXPECT_TRUE(std::equal(with.begin(), with.end(), expectedPixels.begin(), expectedPixels.end()));
    int changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 500) << "the ghost hardly shows";
  }
}

// The race passes 1100 m left far behind the best run: the split time is
// its clock less the best run's at that mark, red, beside the distance, for
// a while; then it goes.
TEST_P(GhostTest, TheSplitTimeAtAMarkIsTheDifferenceOfTheClocks) {
  const int tps = Config().hud.clockTicksPerSecond;
  SandboxedLevel plain(Config());
  SandboxedLevel raced(Config(), WithGhost({}));
  int frames = 0;
  while (raced.state().DistanceLeft > 1100 && frames < 10'000) {
    plain.Frame();
    raced.Frame();
    ++frames;
  }
  ASSERT_EQ(raced.state().DistanceLeft, 1100);
  // Where the best run passed the mark.
  SimulatedLevel best(Config(), ThrottleHeld(), {});
  while (best.State().DistanceLeft > 1100) ASSERT_TRUE(best.NextFrame());
  const std::int64_t behind = ClockInTicks(raced.state(), tps) - ClockInTicks(best.State(), tps);
  ASSERT_GT(behind, 0);
  ASSERT_TRUE(raced.form.Picture().split.has_value());
  EXPECT_EQ(*raced.form.Picture().split, Ghost::Hundredths(behind, tps));
  const auto with = Snapshot(raced.form.DXDraw);
  const auto without = Snapshot(plain.form.DXDraw);
  const testing::Box split{300, 450, 400, 468};
  EXPECT_GT(testing::CountColour(with, split, game::clRed), 10);
  EXPECT_EQ(testing::CountColour(without, split, game::clRed), 0);
  // Nothing of the display's own values is covered: the distance's and the
  // clock's places, and the life bar, are as without it.
  for (const testing::Box& kept :
       {testing::Box{230, 435, 299, 468}, testing::Box{400, 435, 640, 480}, testing::Box{0, 435, 120, 470}})
    for (int y = kept.y1; y < kept.y2; ++y)
      for (int x = kept.x1; x < kept.x2; ++x)
        ASSERT_EQ(testing::PixelOf(with, x, y), testing::PixelOf(without, x, y)) << x << "," << y;
  for (int i = 0; i < Ghost::kSplitFrames; ++i) raced.Frame();
  EXPECT_FALSE(raced.form.Picture().split.has_value());
}

TEST_P(GhostTest, GSwitchesTheGhostAndTheSettingOffAndOn) {
  SandboxedLevel raced(Config(), WithGhost({}));
  raced.Frames(600);
  EXPECT_TRUE(raced.form.Picture().ghost.has_value());
  for (const unsigned char key : {static_cast<unsigned char>('g'), static_cast<unsigned char>(0xCF) /* П */}) {
    raced.Type(key);
    raced.Frame();
    EXPECT_FALSE(raced.form.Picture().ghost.has_value());
    EXPECT_FALSE(sys::LoadSettings().ghost);
    raced.Type(key == 'g' ? 'G' : 0xEF /* п */);
    raced.Frame();
    EXPECT_TRUE(raced.form.Picture().ghost.has_value());
    EXPECT_TRUE(sys::LoadSettings().ghost);
  }
  // Off from the start as the setting says.
  SandboxedLevel off(Config(), WithGhost({}, false));
  off.Frames(600);
  EXPECT_FALSE(off.form.Picture().ghost.has_value());
}

// Switched off while the race stands, the ghost leaves the standing picture
// at once: it is then the picture of the same race raced without it.
TEST_P(GhostTest, GWhileTheRaceStandsTakesTheGhostOffTheStandingPicture) {
  const auto pausedAfter600 = [](SandboxedLevel& run) {
    run.Frames(600);
    run.Type('p');
    ASSERT_FALSE(run.form.DXTimer.Enabled());
  };
  SandboxedLevel raced(Config(), WithGhost({}));
  pausedAfter600(raced);
  ASSERT_TRUE(raced.form.Picture().ghost.has_value());
  const std::vector<std::uint16_t> withGhost = Snapshot(raced.form.DXDraw);
  raced.Type('g');
  EXPECT_FALSE(raced.form.Picture().ghost.has_value());
  EXPECT_FALSE(raced.form.DXTimer.Enabled());
  SandboxedLevel without(Config(), WithGhost({}, false));
  pausedAfter600(without);
  EXPECT_NE(Snapshot(raced.form.DXDraw), withGhost);
  EXPECT_EQ(Snapshot(raced.form.DXDraw), Snapshot(without.form.DXDraw));
}

INSTANTIATE_TEST_SUITE_P(All, GhostTest, ::testing::ValuesIn(AllLevels()), LevelParamName());

TEST(SplitTime, TextAndRounding) {
  const struct {
    int hundredths;
    const char* text;
  } texts[] = {{-123, "\u22121.23"}, {45, "+0.45"}, {0, "0.00"}, {-5, "\u22120.05"}, {12345, "+123.45"}};
  for (const auto& c : texts) EXPECT_EQ(Ghost::SplitText(c.hundredths), c.text) << c.hundredths;
  const struct {
    std::int64_t ticks;
    int ticksPerSecond;
    int hundredths;
  } rounding[] = {{7, 30, 23}, {-1, 60, -2}, {30, 30, 100}, {1, 30, 3}, {15, 60, 25}, {-45, 30, -150}, {0, 60, 0}};
  for (const auto& c : rounding)
    EXPECT_EQ(Ghost::Hundredths(c.ticks, c.ticksPerSecond), c.hundredths) << c.ticks << " at " << c.ticksPerSecond;
}

}  // namespace
}  // namespace trassa::levels
