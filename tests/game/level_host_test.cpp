// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/level_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/game/presenter.h"

#include "platform/system/error_box.h"
#include "platform/system/run_error.h"

namespace trassa::game {
namespace {

// A level that records its handlers and can be told to fail or act in them.
class FakeLevel : public LevelForm {
 public:
  explicit FakeLevel(Clock& clock) : LevelForm(LevelOptions{TDXDraw::Mode::kHeadless, &clock}) {}

  void FormCreate() override {
    log.push_back("FormCreate");
    if (failCreate) throw sys::RunError("File not found");
    log.push_back("FormCreate end");
  }
  void DXDrawInitialize() override {
    log.push_back(DXDraw.CanDraw() ? "DXDrawInitialize ready" : "DXDrawInitialize not ready");
    DXTimer.SetEnabled(true);
  }
  void DXDrawFinalize() override {
    log.push_back("DXDrawFinalize");
    DXTimer.SetEnabled(false);
  }
  void DXTimerTimer(int) override {
    log.push_back("frame");
    if (closeInFrame) {
      closeInFrame = false;
      Close();
      log.push_back("frame goes on");
    }
  }
  void FormKeyPress(char& key) override {
    log.push_back(std::string("key ") + key);
    if (key == 27) Terminate();
    if (key == 'p') DXTimer.SetEnabled(!DXTimer.Enabled());
  }
  void FormClose() override {
    log.push_back("FormClose");
    if (closeAgainInClose) Close();
    DXTimer.SetEnabled(false);
    if (failClose) throw sys::RunError("Disk full");
  }

  std::vector<std::string> log;
  bool failCreate = false;
  bool failClose = false;
  bool closeInFrame = false;
  bool closeAgainInClose = false;
};

class LevelHostTest : public ::testing::Test {
 protected:
  // One pass of the loop a millisecond after the previous one.
  bool Step() {
    clock.AdvanceMs(1);
    return host.Step();
  }

  sys::ErrorBoxCapture box;
  ManualClock clock;
  FakeLevel level{clock};
  LevelHost host{level};
};

using Log = std::vector<std::string>;

TEST_F(LevelHostTest, HandlersRunInTheOrderOfALevelsLife) {
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(level.log, (Log{"FormCreate", "FormCreate end", "DXDrawInitialize ready"}));
  EXPECT_TRUE(Step());
  host.PushChar('a');
  host.PushChar('\xC6');
  EXPECT_TRUE(Step());
  host.Finish();
  EXPECT_EQ(level.log, (Log{"FormCreate", "FormCreate end", "DXDrawInitialize ready", "frame", "key a",
                            "key \xC6", "frame", "DXDrawFinalize"}));
  EXPECT_FALSE(host.Running());
  EXPECT_TRUE(box.Messages().empty());
}

TEST_F(LevelHostTest, ErrorInFormCreateIsShownAndTheWindowOpensAnyway) {
  level.failCreate = true;
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(level.log, (Log{"FormCreate", "DXDrawInitialize ready"}));
  EXPECT_EQ(box.Messages(), (std::vector<std::string>{"File not found"}));
  EXPECT_TRUE(Step());
  EXPECT_EQ(level.log.back(), "frame");
}

TEST_F(LevelHostTest, FramesRunOnlyWhileTheTimerIsOnAndTheWindowActive) {
  ASSERT_TRUE(host.Start());
  level.log.clear();
  host.PushChar('p');  // pause
  Step();
  Step();
  host.PushChar('p');  // resume
  Step();
  host.SetActive(false);
  Step();
  Step();
  host.SetActive(true);
  Step();
  EXPECT_EQ(level.log, (Log{"key p", "key p", "frame", "frame"}));
}

// The window loses the focus with the throttle, a stick and buttons held on
// every kind of device: after the return nothing is held, whatever the
// devices reported while the level was away.
TEST_F(LevelHostTest, LosingTheFocusReleasesEveryHeldInput) {
  ASSERT_TRUE(host.Start());
  TDXInput& input = level.DXInput;
  input.Keyboard.SetKey(VK_RIGHT, true);
  input.Keyboard.SetKey(VK_UP, true);
  input.Joystick.SetRawAxis(1, 32767);
  input.Joystick.SetButton(2, true);
  input.Controllers.Attach(11);
  input.Controllers.SetButton(11, PadButton::kSouth, true);
  input.Controllers.SetAxis(11, PadAxis::kLeftX, -32768);
  Step();
  input.Update();
  ASSERT_EQ(input.States.count(), 6u);

  host.SetActive(false);
  Step();
  input.Update();
  EXPECT_TRUE(input.States.none());
  host.SetActive(true);
  Step();
  input.Update();
  EXPECT_TRUE(input.States.none());
  EXPECT_EQ(input.Controllers.Count(), 1);
}

TEST_F(LevelHostTest, CloseInsideAFrameRunsFormCloseFinishesTheFrameAndEndsTheLoop) {
  ASSERT_TRUE(host.Start());
  level.closeInFrame = true;
  host.PushChar('x');
  EXPECT_FALSE(Step());
  host.PushChar('y');
  EXPECT_FALSE(Step());
  host.Finish();
  EXPECT_EQ(level.log, (Log{"FormCreate", "FormCreate end", "DXDrawInitialize ready", "key x", "frame",
                            "FormClose", "frame goes on", "DXDrawFinalize"}));
}

TEST_F(LevelHostTest, FailingFormCloseAbandonsTheClose) {
  ASSERT_TRUE(host.Start());
  level.failClose = true;
  level.closeInFrame = true;
  EXPECT_TRUE(Step());
  EXPECT_TRUE(host.Running());
  EXPECT_EQ(box.Messages(), (std::vector<std::string>{"Disk full"}));
  // The timer stays off (FormClose switched it off); typed keys still arrive.
  host.PushChar('q');
  EXPECT_TRUE(Step());
  EXPECT_EQ(level.log.back(), "key q");
  // A close request from the system tries again.
  level.failClose = false;
  host.PushCloseRequest();
  EXPECT_FALSE(Step());
  EXPECT_EQ(level.log.back(), "FormClose");
}

TEST_F(LevelHostTest, CloseFromWithinFormCloseRunsItOnce) {
  ASSERT_TRUE(host.Start());
  level.closeAgainInClose = true;
  host.PushCloseRequest();
  EXPECT_FALSE(Step());
  EXPECT_EQ(std::count(level.log.begin(), level.log.end(), "FormClose"), 1);
  EXPECT_TRUE(level.Closed());
}

TEST_F(LevelHostTest, TerminateHandlesQueuedMessagesWithoutAnotherFrame) {
  ASSERT_TRUE(host.Start());
  level.log.clear();
  host.PushChar('\x1b');
  host.PushChar('b');
  EXPECT_FALSE(Step());
  EXPECT_FALSE(Step());
  EXPECT_EQ(level.log, (Log{"key \x1b", "key b"}));
  host.Finish();
  EXPECT_EQ(level.log.back(), "DXDrawFinalize");
  EXPECT_EQ(std::count(level.log.begin(), level.log.end(), "FormClose"), 0);
}

TEST_F(LevelHostTest, ErrorInAFrameEndsOnlyThatFrame) {
  class FailingFrames : public FakeLevel {
   public:
    using FakeLevel::FakeLevel;
    void DXTimerTimer(int lag) override {
      FakeLevel::DXTimerTimer(lag);
      throw sys::RunError("I/O error");
    }
  };
  FailingFrames failing(clock);
  LevelHost failingHost(failing);
  ASSERT_TRUE(failingHost.Start());
  clock.AdvanceMs(1);
  EXPECT_TRUE(failingHost.Step());
  clock.AdvanceMs(1);
  EXPECT_TRUE(failingHost.Step());
  EXPECT_EQ(std::count(failing.log.begin(), failing.log.end(), "frame"), 2);
  EXPECT_EQ(box.Messages().size(), 2u);
}

TEST_F(LevelHostTest, TimerTicksArePacedByTheClock) {
  ASSERT_TRUE(host.Start());
  level.log.clear();
  host.Step();  // due at once: switched on in DXDrawInitialize
  host.Step();  // same microsecond: not due
  clock.AdvanceMicros(999);
  host.Step();
  clock.AdvanceMicros(1);
  host.Step();
  EXPECT_EQ(level.log, (Log{"frame", "frame"}));
}

// A presenter on a thread of its own that finishes a present only when the
// test lets it: a present as slow as the test wants.  It notes the first
// pixel of every frame it was given.
class GatedPresenter : public Presenter {
 public:
  bool OwnThread() const override { return true; }
  bool Present(std::span<const std::uint16_t> frame, bool repaint) override {
    std::unique_lock lock(mutex_);
    shown_.push_back(frame[0]);
    repaints_.push_back(repaint);
    changed_.notify_all();
    changed_.wait(lock, [this] { return allowed_ > finished_; });
    ++finished_;
    changed_.notify_all();
    return true;
  }
  void Allow(int presents) {
    std::lock_guard lock(mutex_);
    allowed_ += presents;
    changed_.notify_all();
  }
  std::vector<std::uint16_t> Shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  std::vector<bool> Repaints() {
    std::lock_guard lock(mutex_);
    return repaints_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int allowed_ = 0;
  int finished_ = 0;
  std::vector<std::uint16_t> shown_;
  std::vector<bool> repaints_;
};

// A level whose every frame fills the back surface with its tick number.
class CountingLevel : public FakeLevel {
 public:
  using FakeLevel::FakeLevel;
  void DXTimerTimer(int) override {
    ++ticks;
    DXDraw.Fill(static_cast<std::uint16_t>(ticks));
    DXDraw.Flip();
  }
  int ticks = 0;
};

class SlowPresentTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kRefreshMicros = 16'667;
  SlowPresentTest() {
    auto gated = std::make_unique<GatedPresenter>();
    presenter = gated.get();
    level.DXDraw.UsePresenter(std::move(gated), kRefreshMicros);
  }
  ~SlowPresentTest() override {
    presenter->Allow(1000);  // nothing may stay blocked at the end
    host.Finish();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      clock.AdvanceMs(1);
      host.Step();
    }
  }
  // Every frame handed over has been shown (in real time, generously).
  bool WaitPresenterFree() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (level.DXDraw.PresentCount() < level.DXDraw.FramesHandedOver()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  sys::ErrorBoxCapture box;
  ManualClock clock;
  CountingLevel level{clock};
  LevelHost host{level};
  GatedPresenter* presenter = nullptr;
};

TEST_F(SlowPresentTest, APresentSlowerThanATickDoesNotSlowTheTicks) {
  ASSERT_TRUE(host.Start());
  host.Step();  // the first tick, whose frame goes to the presenter at once
  const std::int64_t start = clock.NowMicros();
  Steps(1500);
  // 1500 ticks in 1500 ms of the clock while one present has not finished.
  EXPECT_EQ(level.ticks, 1501);
  EXPECT_EQ(clock.NowMicros() - start, 1'500'000);
  EXPECT_EQ(presenter->Shown(), std::vector<std::uint16_t>{1});
  EXPECT_EQ(level.DXDraw.PresentCount(), 0);
  EXPECT_NEAR(level.DXTimer.FrameRate(), 1000, 1);  // the speed tiers see the ticks
}

TEST_F(SlowPresentTest, TheNewestFrameIsShownAtMostOncePerRefresh) {
  ASSERT_TRUE(host.Start());
  host.Step();
  presenter->Allow(1000);
  ASSERT_TRUE(WaitPresenterFree());
  Steps(16);  // 16 ms after the first: too early for the next present
  EXPECT_EQ(presenter->Shown().size(), 1u);
  Steps(1);  // a refresh has passed: this tick's frame goes
  ASSERT_TRUE(WaitPresenterFree());
  EXPECT_EQ(presenter->Shown(), (std::vector<std::uint16_t>{1, 18}));
  // 1000 ticks give a present every 17 ms, each of the frame just composed
  // (every present is let finish before the next tick, so the presenter is
  // always free when the next refresh comes).
  for (int i = 0; i < 1000; ++i) {
    Steps(1);
    ASSERT_TRUE(WaitPresenterFree());
  }
  const std::vector<std::uint16_t> shown = presenter->Shown();
  EXPECT_GE(shown.size(), 2u + 1000 / 17);
  EXPECT_LE(shown.size(), 2u + 1000 / 16 + 1);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 17) << i;
}

TEST_F(SlowPresentTest, AFrameStillWaitingIsShownWhenTheTicksStopAndARepaintShowsItAgain) {
  ASSERT_TRUE(host.Start());
  host.Step();
  presenter->Allow(1000);
  ASSERT_TRUE(WaitPresenterFree());
  Steps(5);  // frames 2..6 composed within the refresh: none shown yet
  host.PushChar('p');  // pause: no more ticks
  Steps(30);
  ASSERT_TRUE(WaitPresenterFree());
  EXPECT_EQ(level.ticks, 6);
  EXPECT_EQ(presenter->Shown().back(), 6);
  level.DXDraw.Repaint();  // the window was exposed
  Steps(20);
  ASSERT_TRUE(WaitPresenterFree());
  EXPECT_EQ(presenter->Shown(), (std::vector<std::uint16_t>{1, 6, 6}));
  EXPECT_EQ(presenter->Repaints(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(level.DXDraw.MicrosUntilPresent(), -1);  // nothing waits now
}

// A presenter on the loop's thread that notes the first pixel of every frame.
class NotingPresenter : public Presenter {
 public:
  bool OwnThread() const override { return false; }
  bool Present(std::span<const std::uint16_t> frame, bool) override {
    shown.push_back(frame[0]);
    return true;
  }
  std::vector<std::uint16_t> shown;
};

class KeyNotingLevel : public CountingLevel {
 public:
  using CountingLevel::CountingLevel;
  void FormKeyPress(char& key) override { keys.push_back({key, ticks}); }
  std::vector<std::pair<char, int>> keys;  // key, ticks run before it
};

// The level's loop as RunLevelProgram runs it: steps until nothing is due,
// then sleeps until the planned wake, the system waking it a little late.
TEST(WakingLoopTest, TicksAtTheirDeadlinesPresentsOfTheNewestTickAndKeysBetweenTicks) {
  sys::ErrorBoxCapture box;
  ManualClock clock;
  KeyNotingLevel level{clock};
  auto noting = std::make_unique<NotingPresenter>();
  NotingPresenter& presenter = *noting;
  level.DXDraw.UsePresenter(std::move(noting), 16'667);
  LevelHost host{level};
  ASSERT_TRUE(host.Start());
  const std::int64_t lateness[] = {0, 300, 60, 700, 150};
  int wakes = 0;
  int keysAt = -1;
  std::size_t shownBefore = 0;
  for (;;) {
    ASSERT_TRUE(host.Step());
    const std::int64_t wait = host.MicrosUntilWake();
    if (wait == 0) continue;
    ASSERT_GT(wait, 0);
    // A frame shown in this run is the run's last.
    if (presenter.shown.size() > shownBefore) {
      ASSERT_EQ(presenter.shown.back(), level.ticks) << wakes;
    }
    shownBefore = presenter.shown.size();
    if (clock.NowMicros() >= 10'000'000) break;
    // Once, a wake 15 ms late: its ticks are made up.
    clock.AdvanceMicros(wait + (wakes == 300 ? 15'000 : lateness[wakes % 5]));
    ++wakes;
    if (wakes == 500) {
      keysAt = level.ticks;
      host.PushChar('a');
      host.PushChar('b');
    }
  }
  // A tick at every deadline from 0 to the last wake's moment.
  EXPECT_EQ(level.ticks, clock.NowMicros() / 1000 + 1);
  EXPECT_EQ(level.DXTimer.Stalls(), 0);
  EXPECT_EQ(level.DXTimer.FrameRate(), 1000);
  // Two wakes a refresh, not one a tick.
  EXPECT_LE(wakes, 2 * 600 + 2);
  // One present a refresh.
  EXPECT_GE(presenter.shown.size(), 590u);
  EXPECT_LE(presenter.shown.size(), 601u);
  // Typed in the sleep: handled in order before the next tick.
  EXPECT_EQ(level.keys, (std::vector<std::pair<char, int>>{{'a', keysAt}, {'b', keysAt}}));
}

}  // namespace
}  // namespace trassa::game
