// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ui/application.h"

namespace trassa::ui {
namespace {

// Tests timers without waiting: a test gives App() a clock that reads its own variable, moves that
// forward and calls RunDueTimers, then compares the tick count. App() is shared, so the clock is
// reset with an empty function before the variable it reads goes away.
struct TimerCase {
  const char* name;
  int interval;
  std::vector<int> advances;  // clock steps in ms; RunDueTimers after each
  std::vector<int> ticks;     // ticks counted after each step
};

class TimerTicks : public ::testing::TestWithParam<TimerCase> {
 protected:
  void SetUp() override { App().SetClock([this] { return now; }); }
  void TearDown() override { App().SetClock({}); }
  std::uint64_t now = 5000;
};

TEST_P(TimerTicks, TicksOncePerIntervalNeverFasterThanFifteenMilliseconds) {
  const TimerCase& c = GetParam();
  Timer t;
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  t.SetInterval(c.interval);
  t.SetEnabled(true);
  // Running totals, not ticks per step: a 0 after a 1 cannot occur.
  std::vector<int> seen;
  for (int step : c.advances) {
    now += static_cast<std::uint64_t>(step);
    App().RunDueTimers();
    seen.push_back(ticks);
  }
  EXPECT_EQ(seen, c.ticks);
}

// With interval 1 the elapsed times are 1, 14, 15, 30, 44 and 45, so ticks fall at 15, 30 and 45.
// A step of 500 at interval 35 gives one tick, and the next is due at 535, counted from the late
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTicks,
    ::testing::Values(TimerCase{"OneMillisecondAsksForFifteen", 1, {1, 13, 1, 15, 14, 1}, {0, 0, 1, 2, 2, 3}},
                      TimerCase{"CreditsInterval", 35, {34, 1, 35, 20}, {0, 1, 2, 2}},
                      TimerCase{"LateTicksAreNotCaughtUp", 35, {500, 1, 34}, {1, 1, 2}},
                      TimerCase{"ZeroIntervalNeverTicks", 0, {100, 100}, {0, 0}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST(TimerEnable, EnablingARunningTimerKeepsItsScheduleAndStoppingStopsIt) {
  std::uint64_t now = 100;
  App().SetClock([&] { return now; });
  Timer t;
  t.SetInterval(35);
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  now += 20;
  // Enabled at 100, the timer is due at 135; a restart here, at 120, would move that to 155.
  t.SetEnabled(true);
  now += 15;
  App().RunDueTimers();
  EXPECT_EQ(ticks, 1);
  t.SetEnabled(false);
  now += 100;
  App().RunDueTimers();
  EXPECT_EQ(ticks, 1);
  // Enabled again: a whole interval from now.
  t.SetEnabled(true);
  now += 34;
  App().RunDueTimers();
  EXPECT_EQ(ticks, 1);
  now += 1;
  App().RunDueTimers();
  EXPECT_EQ(ticks, 2);
  App().SetClock({});
}

TEST(TimerEnable, AHandlerMayStopAnotherTimerBeforeItsTick) {
  std::uint64_t now = 100;
  App().SetClock([&] { return now; });
  Timer first, second;
  int secondTicks = 0;
  for (Timer* t : {&first, &second}) {
    t->SetInterval(20);
    t->SetEnabled(true);
  }
  // Both timers are due at 120, so the second must be found disabled after the first one's handler
  // has run, within the same RunDueTimers call.
  first.OnTimer = [&] { second.SetEnabled(false); };
  second.OnTimer = [&] { ++secondTicks; };
  now += 20;
  App().RunDueTimers();
  EXPECT_EQ(secondTicks, 0);
  App().SetClock({});
}

}  // namespace
}  // namespace trassa::ui
