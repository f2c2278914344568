// SPDX-License-Identifier: GPL-3.0-or-later
// One scripted race per level, pinned by a hash of the final race state, the
// sprites and the playfield of the back surface.  The script holds the
// throttle two thirds of the time, steers up and down in turns and lowers
// the frame rate twice, so the run goes through crashes, explosions, wraps
// and tier changes (to the fast tier in every level, in level 2 on to the
// fastest as well).  Any change of a rule of the race changes the hash.  What it pins besides the rules: the test pictures of the fixture,
// the game components' drawing and the level's own random generator
// (platform/game/random.h), which draws the same numbers under every
// standard library (./test.sh runs this suite under libc++ too).  Not pinned
// here (left to the display's own tests): the clock fields and the on-screen
// display below row 430.
//
// The pinned runs were checked against a separate count of the same script:
// the first tier change comes when the obstacle first stands at 641 (frame
// 1448, 1576 and 1672 in levels 1, 2 and 3, all to the fast tier at rate
// 550), and the first level's road, sky and back layer end at -44, -138 and
// -626.  Set LEVELS_GOLDEN_TRACE to print the crashes and tier changes.
//
// Each race runs twice, on a display that presents at most once a refresh:
// composing every frame at its end, and composing only the frames the
// display takes (and the last one, when the test reads it).  Both must
// present the same frames, end on the same back surface and the same race.
// Composing every frame, the playfields of all 4000 frames in turn are
// pinned as well (a second hash, taken when each frame drew itself while
// its tick ran), so every frame's picture stays what its steps drew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/game/input.h"
#include "platform/game/presenter.h"
#include "tests/support/case_name.h"
#include "tests/support/level_run.h"
#include "tests/support/race_hash.h"

namespace trassa::levels {
namespace {

using testing::AddSprites;
using testing::Fnv;
using testing::LevelRun;
using testing::RunOptions;
using testing::ScratchHome;

constexpr int kFrames = 4000;
constexpr int kPlayfieldRows = 430;

struct Script {
  bool right, up, down;
  int frameRate;
};

Script At(int frame) {
  Script s;
  s.right = (frame / 150) % 3 != 2;
  const int phase = (frame / 90) % 4;
  s.up = phase == 1 || (phase == 2 && (frame / 360) % 3 == 1);
  s.down = phase == 3 || (phase == 2 && (frame / 360) % 3 == 1);
  s.frameRate = frame < 2000 ? 550 : frame < 3000 ? 1000 : 300;
  return s;
}

// The playfield of one frame folded into `hash`, four pixels a step.
std::uint64_t AddPlayfield(std::uint64_t hash, game::TDXDraw& display) {
  const game::Surface565& surface = display.Surface();
  for (int y = 0; y < kPlayfieldRows; ++y) {
    const std::uint16_t* row = surface.Row(y);
    for (int x = 0; x < 640; x += 4) {
      const std::uint64_t word = row[x] | std::uint64_t{row[x + 1]} << 16 | std::uint64_t{row[x + 2]} << 32 |
                                 std::uint64_t{row[x + 3]} << 48;
      hash = (hash ^ word) * 1099511628211ull;
    }
  }
  return hash;
}

std::uint64_t HashOf(std::span<const std::uint16_t> pixels) {
  Fnv h;
  for (std::uint16_t pixel : pixels) h.Add(pixel, 2);
  return h.Value();
}

// Keeps a hash of every frame it is given to show.
class RecordingPresenter : public game::Presenter {
 public:
  explicit RecordingPresenter(std::vector<std::uint64_t>& frames) : frames_(frames) {}
  bool OwnThread() const override { return false; }
  bool Present(std::span<const std::uint16_t> frame, bool) override {
    frames_.push_back(HashOf(frame));
    return true;
  }

 private:
  std::vector<std::uint64_t>& frames_;
};

enum class Compose { EveryFrame, OnlyShown };

struct Outcome {
  std::uint64_t hash;
  int framesRun;
  int crashes;
  int tierChanges;
  RaceState state;
  std::vector<std::uint64_t> presented;  // every frame the display showed
  std::vector<std::uint16_t> surface;    // the whole back surface at the end
  long long composed;                    // frames drawn
  std::uint64_t everyFrame;              // composing every frame: the playfields of all frames
};

Outcome RunScript(const LevelConfig& config, Compose compose = Compose::OnlyShown) {
  ScratchHome home;
  home.WriteTempFile("buft.dat", "Golden\r\n3\r\n10\r\n10");
  RunOptions options;
  options.seed = 20261220;
  options.start = false;
  LevelRun run(config, options);
  Outcome out{};
  out.everyFrame = 14695981039346656037ull;
  run.form.DXDraw.UsePresenter(std::make_unique<RecordingPresenter>(out.presented), 16'667);
  run.form.DXDraw.ComposeEveryFrame = compose == Compose::EveryFrame;
  run.host.Start();
  const bool print = std::getenv("LEVELS_GOLDEN_TRACE") != nullptr;
  for (int frame = 0; frame < kFrames && run.form.DXTimer.Enabled(); ++frame) {
    const Script s = At(frame);
    run.Hold(game::VK_RIGHT, s.right);
    run.Hold(game::VK_UP, s.up);
    run.Hold(game::VK_DOWN, s.down);
    run.form.DXTimer.FrameRateOverride = s.frameRate;
    const RaceState before = run.form.state;
    run.Step();
    ++out.framesRun;
    if (compose == Compose::EveryFrame) out.everyFrame = AddPlayfield(out.everyFrame, run.form.DXDraw);
    const RaceState& after = run.form.state;
    if (after.Lives != before.Lives) {
      ++out.crashes;
      if (print)
        std::printf("level %d frame %d: crash, lives %d, moto Y %g, obstacle X %g Y %g\n", config.number, frame,
                    after.Lives, run.form.moto->Y, run.form.car->X, run.form.car->Y);
    }
    if (after.TickBase != before.TickBase || after.FastTier != before.FastTier ||
        after.FastestTier != before.FastestTier) {
      ++out.tierChanges;
      if (print)
        std::printf("level %d frame %d: tier %d/%g fast %d fastest %d step %d\n", config.number, frame,
                    after.TickBase, after.AnimBase, after.FastTier, after.FastestTier, after.ScrollStep);
    }
  }
  const RaceState& s = run.form.state;
  Fnv h;
  h.Add(s.FrameCounter, 2);
  h.Add(s.TickBase, 1);
  h.Add(s.AnimBase);
  h.Add(static_cast<std::uint32_t>(s.Lives), 4);
  h.Add(static_cast<std::uint32_t>(s.DistanceTicks), 4);
  h.Add(static_cast<std::uint32_t>(s.DistanceLeft), 4);
  h.Add(s.FastTier, 1);
  h.Add(s.FastestTier, 1);
  h.Add(static_cast<std::uint32_t>(s.ScrollStep), 4);
  h.Add(s.Finished, 1);
  h.Add(s.FireActive, 1);
  h.Add(static_cast<std::uint16_t>(s.HitCount), 2);
  h.Add(static_cast<std::uint32_t>(s.CarAnimStart), 4);
  AddSprites(h, run.form);
  for (int y = 0; y < kPlayfieldRows; ++y)
    for (int x = 0; x < 640; ++x) h.Add(run.form.DXDraw.Pixel(x, y), 2);
  out.hash = h.Value();
  out.state = s;
  const auto pixels = run.form.DXDraw.Surface().Pixels();
  out.surface.assign(pixels.begin(), pixels.end());
  out.composed = run.form.DXDraw.ComposedCount();
  if (print)
    std::printf("level %d: %d frames, %d crashes, lives %d, distance %d, road %g, sky %g, back %g, hash 0x%016llx\n",
                config.number, out.framesRun, out.crashes, s.Lives, s.DistanceLeft, run.form.road->X,
                run.form.sky ? run.form.sky->X : 0.0, run.form.backFon ? run.form.backFon->X : 0.0,
                static_cast<unsigned long long>(out.hash));
  return out;
}

// Each level's race and the hashes it is pinned to.
struct GoldenCase {
  const char* name;
  const LevelConfig& (*config)();
  std::uint64_t hash;        // the race and the last playfield
  std::uint64_t everyFrame;  // the playfield of every frame, composing every frame
};

const GoldenCase kGoldenRaces[] = {
    {"Level1", Level1Config, 0x167349613b41cad6ull, 0xfd86a1a15613b4a3ull},
    {"Level2", Level2Config, 0x1d145f1daca57558ull, 0x95c3c1d247360ef1ull},
    {"Level3", Level3Config, 0x98167521a1da9b52ull, 0xd8fc46057e8ebd01ull},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, RaceIsPinned) {
  const LevelConfig& config = GetParam().config();
  const Outcome shown = RunScript(config, Compose::OnlyShown);
  EXPECT_EQ(shown.framesRun, kFrames);
  EXPECT_GT(shown.crashes, 0);
  EXPECT_GT(shown.tierChanges, 0);
  EXPECT_EQ(shown.hash, GetParam().hash);

  const Outcome every = RunScript(config, Compose::EveryFrame);
  EXPECT_EQ(every.hash, GetParam().hash);
  EXPECT_EQ(every.everyFrame, GetParam().everyFrame);
  EXPECT_TRUE(every.state == shown.state);
  EXPECT_EQ(every.presented.size(), shown.presented.size());
  EXPECT_TRUE(every.presented == shown.presented) << "a presented frame differs";
  EXPECT_TRUE(every.surface == shown.surface) << "the last back surface differs";
  // About one frame a refresh is presented (60 of 1000 ticks); only those,
  // and the last one read by the test, were drawn.
  EXPECT_GT(shown.presented.size(), static_cast<std::size_t>(kFrames / 17 - 5));
  EXPECT_EQ(every.composed, kFrames);
  EXPECT_LE(shown.composed, static_cast<long long>(shown.presented.size()) + 1);
}

// No prefix: the cases are Golden.RaceIsPinned/Level1 and so on, the names
// ./test.sh runs again under libc++.
INSTANTIATE_TEST_SUITE_P(, Golden, ::testing::ValuesIn(kGoldenRaces), testing::CaseName());

}  // namespace
}  // namespace trassa::levels
