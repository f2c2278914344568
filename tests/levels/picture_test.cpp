// SPDX-License-Identifier: GPL-3.0-or-later
// A frame is composed only when it is shown or read, yet it is the picture
// its steps drew in their order: what the rules change after the sprite
// draw in the same frame (the explosion hidden, the finish line shown, the
// pictures released by the close) and what typed keys change before the
// frame is read shows only from the next frame on.  Each check compares two
// runs of the same race that differ in one thing only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game/input.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::LevelName;
using testing::LevelParamName;
using testing::LevelRun;
using testing::SandboxedLevel;
using testing::Snapshot;

class FramePictureTest : public ::testing::TestWithParam<const LevelConfig*> {
 protected:
  const LevelConfig& Config() const { return *GetParam(); }
  // A race some way in, the throttle held: the sprites stand all over the screen.
  static void RideOn(LevelRun& run) {
    run.Hold(game::VK_RIGHT);
    run.Frames(400);
  }
};

// Ctrl+F, the finish shortcut and the fire key between the frame and its
// compose change nothing of that frame; the next frame shows them.
TEST_P(FramePictureTest, KeysTypedAfterTheFrameShowFromTheNextOne) {
  testing::LevelSandbox world;
  LevelRun read(Config()), typed(Config());
  RideOn(read);
  RideOn(typed);
  const std::string keys = "\x06jum ";
  const auto atOnce = Snapshot(read.form.DXDraw);
  typed.TypeAll(keys);
  EXPECT_TRUE(typed.state().ShowFps);
  EXPECT_EQ(typed.state().DistanceLeft, 100);
  EXPECT_EQ(Snapshot(typed.form.DXDraw), atOnce);

  read.TypeAll(keys);
  read.Frame();
  typed.Frame();
  const auto next = Snapshot(typed.form.DXDraw);
  EXPECT_EQ(next, Snapshot(read.form.DXDraw));
  EXPECT_NE(next, atOnce);
}

// The explosion is hidden by the display step once its position rounds to
// the level's value, after the sprites were drawn: that frame still shows it.
TEST_P(FramePictureTest, TheExplosionsLastFrameStillShowsIt) {
  testing::LevelSandbox world;
  LevelRun shown(Config()), hidden(Config());
  RideOn(shown);
  RideOn(hidden);
  const int hideAt = Config().explosion.hideAtRounded;
  for (LevelRun* run : {&shown, &hidden}) {
    game::TImageSprite& bang = *run->form.bang;
    bang.X = 300;
    bang.Y = 200;
    bang.AnimCount = Config().explosion.animCount;
    bang.AnimSpeed = 0.25;
    bang.AnimPos = hideAt - 0.45;  // after this frame's step hideAt - 0.2, below AnimCount
    bang.Visible = run == &shown;
  }
  shown.Frame();
  hidden.Frame();
  ASSERT_FALSE(shown.form.bang->Visible) << "the frame's display step hides it";
  const int pattern = shown.form.bang->AnimStart + static_cast<int>(std::trunc(shown.form.bang->AnimPos));
  if (pattern < shown.form.bang->Image->PatternCount())
    EXPECT_NE(Snapshot(shown.form.DXDraw), Snapshot(hidden.form.DXDraw));
  else  // the second level's dust cloud counts past its patterns and draws nothing there
    EXPECT_EQ(Snapshot(shown.form.DXDraw), Snapshot(hidden.form.DXDraw));
  shown.Frame();
  hidden.Frame();
  EXPECT_EQ(Snapshot(shown.form.DXDraw), Snapshot(hidden.form.DXDraw));
}

// The finish steps show the finish line after the sprites were drawn: the
// first finished frame does not show it yet, the next one does.
TEST_P(FramePictureTest, TheFinishLineShowsFromTheSecondFinishedFrame) {
  testing::LevelSandbox world;
  LevelRun onScreen(Config()), farAway(Config());
  RideOn(onScreen);
  RideOn(farAway);
  for (LevelRun* run : {&onScreen, &farAway}) {
    run->state().Finished = true;
    run->state().DistanceLeft = 20;
    run->form.finish1->X = run == &onScreen ? 300 : 5000;
  }
  onScreen.Frame();
  farAway.Frame();
  ASSERT_TRUE(onScreen.form.finish1->Visible);
  EXPECT_EQ(Snapshot(onScreen.form.DXDraw), Snapshot(farAway.form.DXDraw));
  onScreen.Frame();
  farAway.Frame();
  EXPECT_NE(Snapshot(onScreen.form.DXDraw), Snapshot(farAway.form.DXDraw));
}

// The close runs the hand-off in the display step, which in the first two
// levels releases the picture list: the closing frame still shows every sprite.
TEST(ClosingFrame, ShowsItsSpritesThoughThePicturesAreReleased) {
  for (const LevelConfig* config : AllLevels()) {
    if (!config->handOver.releasePicturesOnClose) continue;
    SCOPED_TRACE(LevelName(*config));
    SandboxedLevel closing(*config);
    LevelRun open(*config);
    for (LevelRun* run : {static_cast<LevelRun*>(&closing), &open}) {
      run->Hold(game::VK_RIGHT);
      run->Frames(400);
      run->state().Finished = true;
      run->state().DistanceLeft = 0;
      // Off screen either way; gone (the close test holds) only one pixel further left.
      run->form.finish1->X = -run->form.finish1->Width - (run == &open ? 0.0 : 1.0);
      run->form.finish1->Visible = true;
      // No step of this frame moves the line (the counter comes to 2, no
      // multiple of 3 or 4), so it stays where it was put.
      run->state().FrameCounter = 1;
    }
    closing.Frame();
    open.Frame();
    ASSERT_TRUE(closing.form.Closed());
    ASSERT_FALSE(open.form.Closed());
    EXPECT_TRUE(closing.PicturesReleased());
    EXPECT_EQ(Snapshot(closing.form.DXDraw), Snapshot(open.form.DXDraw));
  }
}

INSTANTIATE_TEST_SUITE_P(All, FramePictureTest, ::testing::ValuesIn(AllLevels()), LevelParamName());

}  // namespace
}  // namespace trassa::levels
