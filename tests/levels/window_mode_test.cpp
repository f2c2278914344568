// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+Enter during a race: the switch between full screen and a window is
// the display's alone.  A race with switches (one of them while paused)
// ends in exactly the state of the same race without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/game/input.h"
#include "platform/game/presenter.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
using testing::LevelParamName;
using testing::LevelRun;
using testing::RunOptions;
using testing::ScratchHome;

// Shows nothing; counts the presents and the repaints among them.
class CountingPresenter : public game::Presenter {
 public:
  explicit CountingPresenter(int& presents, int& repaints) : presents_(presents), repaints_(repaints) {}
  bool OwnThread() const override { return false; }
  bool Present(std::span<const std::uint16_t>, bool repaint) override {
    ++presents_;
    repaints_ += repaint ? 1 : 0;
    return true;
  }

 private:
  int& presents_;
  int& repaints_;
};

// Every value of the race: the state, every sprite, the timer, the frame.
std::string Snapshot(LevelRun& run) {
  const RaceState& s = run.form.state;
  std::ostringstream out;
  out.precision(17);
  out << "frame " << s.FrameCounter << " tick base " << int{s.TickBase} << " anim " << s.AnimBase << " lives "
      << s.Lives << " clock " << s.ClockMinutes << ":" << s.ClockSeconds << ":" << s.ClockTicks << " distance "
      << s.DistanceTicks << "/" << s.DistanceLeft << " tiers " << s.FastTier << s.FastestTier << " scroll "
      << s.ScrollStep << " finished " << s.Finished << " fire " << s.FireActive << " hits " << s.HitCount
      << " car look " << s.CarAnimStart << " fps shown " << s.ShowFps << " shortcut " << s.ShortcutStep1
      << s.ShortcutStep2 << "\n";
  for (int i = 0; i < run.form.DXSpriteEngine.Count(); ++i) {
    const game::TImageSprite& sprite = run.form.DXSpriteEngine[i];
    out << "sprite " << i << " " << sprite.X << "," << sprite.Y << " z " << sprite.Z() << " anim " << sprite.AnimPos
        << " visible " << sprite.Visible << "\n";
  }
  out << "timer " << run.form.DXTimer.Enabled() << " rate " << run.form.DXTimer.FrameRate() << "\n";
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint16_t pixel : run.form.DXDraw.Surface().Pixels()) hash = (hash ^ pixel) * 1099511628211ull;
  out << "surface " << hash << "\n";
  return out.str();
}

class WindowModeRace : public ::testing::TestWithParam<const LevelConfig*> {
 protected:
  const LevelConfig& Config() const { return *GetParam(); }
  ScratchHome home;
};

TEST_P(WindowModeRace, SwitchingKeepsEveryRaceValueTheTickCountAndThePause) {
  home.WriteTempFile("buft.dat", "Tester\r\n1\r\n10\r\n10");  // what level 1 hands on
  int presentsA = 0, repaintsA = 0, presentsB = 0, repaintsB = 0;
  LevelRun plain(Config(), RunOptions{.start = false});
  LevelRun switched(Config(), RunOptions{.start = false});
  plain.form.DXDraw.UsePresenter(std::make_unique<CountingPresenter>(presentsA, repaintsA), 16'667);
  switched.form.DXDraw.UsePresenter(std::make_unique<CountingPresenter>(presentsB, repaintsB), 16'667);
  ASSERT_TRUE(plain.host.Start());
  ASSERT_TRUE(switched.host.Start());
  ASSERT_TRUE(switched.form.DXDraw.FullScreen());

  int switches = 0;
  for (int step = 0; step < 3000; ++step) {
    for (LevelRun* run : {&plain, &switched}) {
      run->Hold(game::VK_RIGHT, (step / 400) % 2 == 0);
      if (step == 700 || step == 800) run->host.PushChar('p');  // pause, resume
    }
    if (step == 300 || step == 750 || step == 1500 || step == 1501 || step == 2500) {
      switched.host.ToggleWindowMode();
      ++switches;
      if (step == 750) {
        EXPECT_FALSE(switched.form.DXTimer.Enabled()) << "the pause is kept";
      }
    }
    plain.Step();
    switched.Step();
  }
  EXPECT_EQ(Snapshot(switched), Snapshot(plain));
  EXPECT_NE(Snapshot(plain).find("rate 1000"), std::string::npos) << Snapshot(plain);
  EXPECT_FALSE(switched.form.DXDraw.FullScreen());  // an odd number of switches
  // Each switch shows the picture again (on the next refresh, two close
  // switches in one), without a frame of the race.
  EXPECT_EQ(repaintsA, 0);
  EXPECT_GE(repaintsB, switches - 1);
  // A repaint takes the place of a frame's present; it adds none.
  EXPECT_NEAR(presentsB, presentsA, switches);
}

INSTANTIATE_TEST_SUITE_P(All, WindowModeRace, ::testing::ValuesIn(AllLevels()), LevelParamName());

}  // namespace
}  // namespace trassa::levels
