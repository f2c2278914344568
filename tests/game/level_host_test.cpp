#include "platform/game/level_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace trassa::game
