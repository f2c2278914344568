// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the three levels: start values, the predecessor's program copy,
// the hand-over file and its failures, the sprites and their layering.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "platform/system/error_box.h"
#include "tests/support/byte_files.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::LevelRun;
using testing::RunOptions;
using testing::ScratchHome;

// Builds levels on files laid out in a ScratchHome and checks the state their start leaves, in all
// but one test before any frame runs. The files are written first, then an ErrorBoxCapture is
// opened where messages matter, then the LevelRun is constructed, which performs the start. A
// failing start step is seen by its message and by the later values still at 0. The numbers 12 and
// 34 in this text serve other tests as proof that the hand-over was read.
constexpr const char* kGoodHandOver = "\xC2\xE0\xF1\xFF\r\n12\r\n34\r\n17";  // "Вася" in Windows-1251

TEST(LevelStart, EveryLevelStartsFromTheSameRaceValues) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    // A new home for each level keeps what one start did to the files away from the next.
    ScratchHome home;
    home.WriteTempFile("buft.dat", kGoodHandOver);
    // Opened before the level is built, because the start reports its errors during construction.
    sys::ErrorBoxCapture errors;
    LevelRun run(*config);
    const RaceState& s = run.form.state;
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(s.FrameCounter, 0);
    EXPECT_EQ(s.TickBase, 30);
    EXPECT_EQ(s.AnimBase, 9.0);
    EXPECT_EQ(s.Lives, 100);
    EXPECT_EQ(s.DistanceTicks, 0);
    EXPECT_EQ(s.DistanceLeft, 1200);
    EXPECT_EQ(s.ScrollStep, 1);
    EXPECT_FALSE(s.FastTier);
    EXPECT_FALSE(s.FastestTier);
    EXPECT_FALSE(s.Finished);
    EXPECT_FALSE(s.ShowFps);
    EXPECT_FALSE(s.FireActive);
    EXPECT_EQ(s.HitCount, 0);
    EXPECT_EQ(s.CarAnimStart, 0);
    EXPECT_TRUE(run.form.DXTimer.Enabled());
  }
}

TEST(LevelStart, FirstLevelReadsNoHandOverAndStartsTheClockAtZero) {
  ScratchHome home;
  // A good file is there on purpose: without one, zeros and an empty name could also come from a
  // failed reading.
  home.WriteTempFile("buft.dat", kGoodHandOver);
  LevelRun run(Level1Config());
  EXPECT_EQ(run.form.state.PlayerName, "");
  EXPECT_EQ(run.form.state.ClockMinutes, 0);
  EXPECT_EQ(run.form.state.ClockSeconds, 0);
  EXPECT_EQ(run.form.state.ClockTicks, 0);
}

// The name and clock fields hold what was stored before the failing line, since values read
// earlier are kept. The content is ignored when present is false.
struct HandOverCase {
  const char* label;
  bool present;
  std::string content;
  std::string message;  // "" = no error
  std::string name;
  int minutes, seconds, ticks;
  int distanceLeft;  // 0 when the steps after the failure were skipped
};

// The file is read line by line in the order name, minutes, seconds, ticks, and the first bad line
// ends the start steps. With "Ann", "3", "x5", "10" the name and the 3 minutes stay, while
// seconds, ticks, the distance and the scroll step remain 0, although the last line is a good
// number.
TEST(LevelStart, HandOverFileAndItsFailures) {
  const HandOverCase cases[] = {
      {"last line without line end", true, kGoodHandOver, "", "\xC2\xE0\xF1\xFF", 12, 34, 17, 1200},
      {"lone LF and an empty name", true, "\n0\n10\n59\n", "", "", 0, 10, 59, 1200},
      {"missing", false, "", "File not found", "", 0, 0, 0, 0},
      {"seconds not a number", true, "Ann\r\n3\r\nx5\r\n10", "'x5' is not a valid integer value", "Ann", 3, 0, 0, 0},
      {"name line only", true, "Ann\r\n", "'' is not a valid integer value", "Ann", 0, 0, 0, 0},
      {"negative minutes", true, "Ann\r\n-1\r\n10\r\n10", "'-1' is not a valid integer value", "Ann", 0, 0, 0, 0},
  };
  // The first level is left out, as it does not read the file.
  for (const LevelConfig* config : {&Level2Config(), &Level3Config()}) {
    for (const HandOverCase& c : cases) {
      SCOPED_TRACE(std::string(c.label) + ", level " + std::to_string(config->number));
      ScratchHome home;
      if (c.present) home.WriteTempFile("buft.dat", c.content);
      sys::ErrorBoxCapture errors;
      LevelRun run(*config);
      const RaceState& s = run.form.state;
      if (c.message.empty()) {
        EXPECT_TRUE(errors.Messages().empty());
      } else {
        // Must hold before the first message is looked at, so the test stops here otherwise.
        ASSERT_EQ(errors.Messages().size(), 1u);
        EXPECT_EQ(errors.Messages()[0], c.message);
      }
      EXPECT_EQ(s.PlayerName, c.name);
      EXPECT_EQ(s.ClockMinutes, c.minutes);
      EXPECT_EQ(s.ClockSeconds, c.seconds);
      EXPECT_EQ(s.ClockTicks, c.ticks);
      EXPECT_EQ(s.DistanceLeft, c.distanceLeft);
      // Set after the reading, like the distance, so the two are either both filled in or both 0.
      EXPECT_EQ(s.ScrollStep, c.distanceLeft == 0 ? 0 : 1);
      // The steps before the reading did run, and the window opened anyway.
      EXPECT_EQ(s.TickBase, 30);
      EXPECT_EQ(s.Lives, 100);
      EXPECT_TRUE(run.form.SpritesReady());
      EXPECT_TRUE(run.form.DXTimer.Enabled());
    }
  }
}

TEST(LevelStart, SecondLevelRemovesTheFirstLevelsCopy) {
  ScratchHome home;
  home.WriteTempFile("buft.dat", kGoodHandOver);
  home.WriteTempFile("level_1.exe", "program");
  sys::ErrorBoxCapture errors;
  LevelRun run(Level2Config());
  EXPECT_TRUE(errors.Messages().empty());
  EXPECT_FALSE(home.TempFileExists("level_1.exe"));
  // The full distance shows that the start went on to its later steps after the removal.
  EXPECT_EQ(run.form.state.DistanceLeft, 1200);
}

TEST(LevelStart, SecondLevelWithoutAnyCopyDeletesNothingAndReadsOn) {
  ScratchHome home;
  home.WriteTempFile("buft.dat", kGoodHandOver);
  // Another level's copy, to show that the start removes the predecessor's and does not clear
  // every level program.
  home.WriteTempFile("level_3.exe", "program");
  sys::ErrorBoxCapture errors;
  LevelRun run(Level2Config());
  EXPECT_TRUE(errors.Messages().empty());
  EXPECT_TRUE(home.TempFileExists("level_3.exe"));
  EXPECT_EQ(run.form.state.ClockMinutes, 12);
}

// A copy in the current folder only: the open of the TempDir copy fails, and
// every later start step is skipped, the race values included.  The frames
// must still run without a fault (a step modulus of 0 then never steps).
TEST(LevelStart, SecondLevelWithTheCopyOnlyInTheCurrentFolderReportsAndStillRuns) {
  ScratchHome home;
  home.WriteTempFile("buft.dat", kGoodHandOver);
  const std::string folder = home.LauncherDir();
  testing::WriteBytes(folder + "/level_1.exe", "program");
  // In force before the level is built and until the test ends, so the start finds this folder as
  // the current one.
  testing::CurrentFolderOverride inFolder(folder);
  sys::ErrorBoxCapture errors;
  LevelRun run(Level2Config());
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0], "File not found");
  EXPECT_TRUE(std::filesystem::exists(folder + "/level_1.exe"));
  EXPECT_EQ(run.form.state.TickBase, 0);
  EXPECT_EQ(run.form.state.Lives, 0);
  EXPECT_EQ(run.form.state.PlayerName, "");
  EXPECT_TRUE(run.form.SpritesReady());
  run.Steps(100);
  // Still the one message from the start: the frames add none, and the counter advances by one a
  // frame even with TickBase at 0.
  EXPECT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(run.form.state.FrameCounter, 100);
}

// An absent copy is no error here, and in both cases the start goes on to read the clock.
TEST(LevelStart, ThirdLevelRemovesTheSecondLevelsCopyWhenThere) {
  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    ScratchHome home;
    home.WriteTempFile("buft.dat", kGoodHandOver);
    if (present) home.WriteTempFile("level_2.exe", "program");
    sys::ErrorBoxCapture errors;
    LevelRun run(Level3Config());
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_FALSE(home.TempFileExists("level_2.exe"));
    EXPECT_EQ(run.form.state.ClockSeconds, 34);
  }
}

// One row for each sprite, in creation order. Equal yMin and yMax mean a fixed place; a wider
// range means that the height is drawn at random.
struct SpriteRow {
  SpriteKind kind;
  double x;
  double yMin, yMax;
  int width, height;
  bool visible, looped;
};

std::vector<SpriteRow> ExpectedSprites(int level) {
  using K = SpriteKind;
  switch (level) {
    case 1:
      // A scrolling layer's width less the 640 of the screen is how far it can move before it
      // wraps: 850 - 640 = 210 for the road, 1480 - 640 = 840 for BackFon and 1580 - 640 = 940 for
      // the sky.
      return {{K::Finish1, 700, 130, 130, 159, 307, false, false}, {K::Bang, 0, 0, 0, 64, 64, false, false},
              {K::Moto, 100, 300, 300, 88, 58, true, true},        {K::Car, 1700, 265, 374, 129, 43, true, true},
              {K::Road, 0, 300, 300, 850, 132, true, false},       {K::BackFon, 0, 140, 140, 1480, 180, true, false},
              {K::Sky, 0, 1, 1, 1580, 195, true, false}};
    case 2:
      // Most starts 20 to the left of Car and is wider: it spans 1430 to 1540, the pit 1450 to
      // 1519, so it covers the pit's whole width. Its height is drawn at random while the pit's is
      // fixed.
      return {{K::Finish1, 700, 130, 130, 159, 307, false, false}, {K::Bang, 0, 0, 0, 29, 30, false, true},
              {K::Moto, 100, 300, 300, 88, 58, true, true},        {K::Most, 1430, 305, 373, 110, 52, true, true},
              {K::Car, 1450, 305, 305, 69, 121, true, true},       {K::Road, 0, 300, 300, 850, 132, true, false},
              {K::Sky, 0, 1, 1, 1920, 300, true, false}};
    default:
      return {{K::Finish1, 700, 130, 130, 159, 307, false, false}, {K::Fire, 150, 0, 0, 30, 3, false, false},
              {K::Bang, 0, 0, 0, 64, 64, false, false},            {K::Bang2, 0, 0, 0, 64, 64, false, false},
              {K::Moto, 100, 300, 300, 88, 58, true, true},        {K::Car, 1500, 277, 358, 33, 69, true, false},
              {K::Road, 0, 300, 300, 850, 132, true, false},       {K::BackFon, 0, 1, 1, 1920, 300, true, false}};
  }
}

TEST(LevelStart, SpritesAreCreatedInTableOrderWithTheirStartValues) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    ScratchHome home;
    home.WriteTempFile("buft.dat", kGoodHandOver);
    LevelRun run(*config);
    const std::vector<SpriteRow> rows = ExpectedSprites(config->number);
    // The loop below indexes the engine by row, so the counts must agree first.
    ASSERT_EQ(run.form.DXSpriteEngine.Count(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      game::TImageSprite& sprite = run.form.DXSpriteEngine[static_cast<int>(i)];
      // Compares addresses: the sprite at this place in the engine must be the very object the
      // form returns for the kind.
      EXPECT_EQ(&sprite, run.form.SpriteOf(rows[i].kind));
      EXPECT_EQ(sprite.X, rows[i].x);
      EXPECT_GE(sprite.Y, rows[i].yMin);
      EXPECT_LE(sprite.Y, rows[i].yMax);
      // Y is a double, but a drawn height has to be a whole number.
      EXPECT_EQ(sprite.Y, static_cast<int>(sprite.Y));
      EXPECT_EQ(sprite.Width, rows[i].width);
      EXPECT_EQ(sprite.Height, rows[i].height);
      EXPECT_EQ(sprite.Visible, rows[i].visible);
      EXPECT_EQ(sprite.AnimLooped, rows[i].looped);
      EXPECT_EQ(sprite.Z(), 0);
      EXPECT_EQ(sprite.AnimCount, 0);
      EXPECT_EQ(sprite.AnimSpeed, 0);
    }
    // All at Z 0: drawn bottom to top in the reverse of creation order, so
    // the finish line lies over the motorcycle and the bridge over the pit.
    const std::vector<game::TImageSprite*> order = run.form.DXSpriteEngine.DrawOrder();
    ASSERT_EQ(order.size(), rows.size());
    // With seven rows, layer 0 is row 6, the farthest layer, and layer 6 is row 0, the finish
    // line.
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(order[i], run.form.SpriteOf(rows[rows.size() - 1 - i].kind)) << "layer " << i;
  }
}

// Each seed is started twice and must give the same height, and twelve seeds must give more than
// three different ones. A start that ignored the seed would fail one of the two. Few distinct
// values are asked for because seeds may share a height: the ranges hold 110, 69 and 82 places.
TEST(LevelStart, TheObstaclesFirstPlaceIsDrawnFromTheSeed) {
  struct Case {
    const LevelConfig* config;
    SpriteKind kind;
    int yMin, yMax;
  };
  for (const Case& c : {Case{&Level1Config(), SpriteKind::Car, 265, 374},
                        Case{&Level2Config(), SpriteKind::Most, 305, 373},
                        Case{&Level3Config(), SpriteKind::Car, 277, 358}}) {
    SCOPED_TRACE(c.config->number);
    ScratchHome home;
    home.WriteTempFile("buft.dat", kGoodHandOver);
    std::set<double> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      RunOptions options;
      options.seed = seed;
      LevelRun run(*c.config, options);
      const double y = run.form.SpriteOf(c.kind)->Y;
      EXPECT_GE(y, c.yMin);
      EXPECT_LE(y, c.yMax);
      seen.insert(y);
      LevelRun again(*c.config, options);
      EXPECT_EQ(again.form.SpriteOf(c.kind)->Y, y);
    }
    EXPECT_GT(seen.size(), 3u);
  }
}

}  // namespace
}  // namespace trassa::levels
