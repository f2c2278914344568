// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace trassa::game {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    timer.OnTimer = [this](int lag) {
      lags.push_back(lag);
      ratesSeen.push_back(timer.FrameRate());
    };
  }
  // Advances the clock to `ms` and runs one idle pass there.
  bool IdleAtMs(std::int64_t ms) {
    clock.SetMicros(ms * 1000);
    return timer.Idle(true);
  }

  ManualClock clock;
  TDXTimer timer{clock};
  std::vector<int> lags;
  std::vector<int> ratesSeen;
};

TEST_F(TimerTest, DoesNotTickWhileDisabled) {
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(IdleAtMs(5));
  EXPECT_TRUE(lags.empty());
}

TEST_F(TimerTest, FrameRateIsZeroUntilTheFirstFullSecond) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  for (int ms = 0; ms < 1000; ++ms) ASSERT_TRUE(IdleAtMs(ms));
  EXPECT_EQ(timer.FrameRate(), 0);
  ASSERT_TRUE(IdleAtMs(1000));
  // 1001 ticks counted by the tick at 1000 ms.
  EXPECT_EQ(timer.FrameRate(), 1001);
  // Updated before the handler of that tick ran.
  EXPECT_EQ(ratesSeen.back(), 1001);
  EXPECT_EQ(ratesSeen[ratesSeen.size() - 2], 0);
}

// FrameRate = count * 1000 / elapsed, rounded to nearest (halves to even),
// set at the first tick at least 1000 ms into the window.
TEST_F(TimerTest, FrameRateRoundsCountOverElapsed) {
  struct Case {
    int ticksBefore;      // ticks at 0, 1, 2, ... ms before the measuring tick
    std::int64_t lastMs;  // the measuring tick, counted too
    int want;
  };
  const Case cases[] = {
      {3, 1200, 3},   // 4 / 1.2 = 3.33
      {9, 1500, 7},   // 10 / 1.5 = 6.67
      {2, 1200, 2},   // 3 / 1.2 = 2.5: half to even
      {4, 2000, 2},   // 5 / 2 = 2.5: half to even
      {6, 2000, 4},   // 7 / 2 = 3.5: half to even
      {10, 2000, 6},  // 11 / 2 = 5.5: half to even
      {0, 1000, 1},
      {0, 3000, 0},   // 1 / 3 = 0.33
  };
  for (const Case& c : cases) {
    ManualClock caseClock;
    TDXTimer caseTimer(caseClock);
    caseTimer.SetEnabled(true);
    for (int i = 0; i < c.ticksBefore; ++i) {
      caseClock.SetMicros(i * 1000);
      ASSERT_TRUE(caseTimer.Idle(true));
    }
    caseClock.SetMicros(c.lastMs * 1000);
    ASSERT_TRUE(caseTimer.Idle(true));
    EXPECT_EQ(caseTimer.FrameRate(), c.want) << c.ticksBefore + 1 << " ticks over " << c.lastMs << " ms";
  }
}

TEST_F(TimerTest, WindowNeedsAFullThousandMilliseconds) {
  timer.SetEnabled(true);
  ASSERT_TRUE(IdleAtMs(0));
  ASSERT_TRUE(IdleAtMs(999));
  EXPECT_EQ(timer.FrameRate(), 0);
  ASSERT_TRUE(IdleAtMs(1000));
  EXPECT_EQ(timer.FrameRate(), 3);
  // A new window starts at 1000 ms with the count at 0.
  ASSERT_TRUE(IdleAtMs(1500));
  ASSERT_TRUE(IdleAtMs(1999));
  EXPECT_EQ(timer.FrameRate(), 3);
  ASSERT_TRUE(IdleAtMs(2000));
  EXPECT_EQ(timer.FrameRate(), 3);
  ASSERT_TRUE(IdleAtMs(2500));
  ASSERT_TRUE(IdleAtMs(4000));
  EXPECT_EQ(timer.FrameRate(), 1);  // 2 ticks over 2000 ms
}

TEST_F(TimerTest, SwitchingOnStartsTheWindowButKeepsTheCount) {
  timer.SetEnabled(true);
  ASSERT_TRUE(IdleAtMs(0));
  ASSERT_TRUE(IdleAtMs(1));
  ASSERT_TRUE(IdleAtMs(2));
  timer.SetEnabled(false);
  EXPECT_FALSE(IdleAtMs(600));
  clock.SetMicros(10'000'000);
  timer.SetEnabled(true);  // window starts at 10 000 ms; three ticks still counted
  ASSERT_TRUE(IdleAtMs(10'999));
  EXPECT_EQ(timer.FrameRate(), 0);
  ASSERT_TRUE(IdleAtMs(11'000));
  EXPECT_EQ(timer.FrameRate(), 5);
}

TEST_F(TimerTest, LagCountIsMillisecondsSinceThePreviousTickAtLeastOne) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  ASSERT_TRUE(IdleAtMs(0));
  ASSERT_TRUE(IdleAtMs(7));
  clock.SetMicros(8'200);
  ASSERT_TRUE(timer.Idle(true));
  clock.SetMicros(9'300);
  ASSERT_TRUE(timer.Idle(true));  // same or next millisecond: at least 1
  EXPECT_EQ(lags, (std::vector<int>{1, 7, 1, 1}));
}

// One deadline every 1000 microseconds: ticks that fell behind by less than
// 20 ms are made up at once; a longer stall gives one tick, not a burst.
TEST_F(TimerTest, PacingCeilingWithBoundedCatchUp) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Idle(true));
  EXPECT_FALSE(timer.Idle(true));
  clock.SetMicros(999);
  EXPECT_FALSE(timer.Idle(true));
  EXPECT_EQ(timer.MicrosUntilDue(), 1);
  clock.SetMicros(1000);
  EXPECT_TRUE(timer.Idle(true));
  clock.SetMicros(1700);
  EXPECT_FALSE(timer.Idle(true));
  clock.SetMicros(2300);  // late by 300: the deadline after stays at 3000
  EXPECT_TRUE(timer.Idle(true));
  clock.SetMicros(2999);
  EXPECT_FALSE(timer.Idle(true));
  clock.SetMicros(3000);
  EXPECT_TRUE(timer.Idle(true));
  // Idle passes at one moment: how many of them tick.
  auto ticksAt = [this](std::int64_t micros, int passes) {
    clock.SetMicros(micros);
    int ticks = 0;
    for (int i = 0; i < passes; ++i) ticks += timer.Idle(true) ? 1 : 0;
    return ticks;
  };
  EXPECT_EQ(ticksAt(7'500, 10), 4);  // woken late: the deadlines 4000 to 7000 are due
  clock.SetMicros(7'999);
  EXPECT_FALSE(timer.Idle(true));
  clock.SetMicros(8'000);
  EXPECT_TRUE(timer.Idle(true));
  EXPECT_EQ(ticksAt(28'999, 30), 20);  // 19.999 ms behind the deadline of 9000: made up
  EXPECT_EQ(ticksAt(50'000, 100), 1);  // a long stall
  clock.SetMicros(50'999);
  EXPECT_FALSE(timer.Idle(true));
  clock.SetMicros(51'000);
  EXPECT_TRUE(timer.Idle(true));
}

TEST_F(TimerTest, UnpacedIdleLoopRunsAtMostAThousandTicksASecond) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  int ticks = 0;
  // An idle pass every 37 microseconds for two seconds.
  for (std::int64_t t = 0; t < 2'000'000; t += 37) {
    clock.SetMicros(t);
    ticks += timer.Idle(true) ? 1 : 0;
  }
  EXPECT_LE(ticks, 2001);
  EXPECT_GE(ticks, 1990);
  EXPECT_GE(timer.FrameRate(), 995);
  EXPECT_LE(timer.FrameRate(), 1001);
}

// The loop's planned wake: the wait after the next deadline, or the moment
// it must be awake, reached in even steps no longer than the wait, never
// before the next deadline; nothing planned while a tick is due.
TEST_F(TimerTest, PlannedWakes) {
  struct Case {
    const char* label;
    std::int64_t now, wait, wakeBy, want;  // microseconds after the last tick at 0
  };
  const Case cases[] = {
      {"the wait after the next deadline", 0, 8'000, -1, 9'000},
      {"later in the millisecond", 400, 8'000, -1, 9'000},
      {"the moment to be awake comes first", 0, 8'000, 5'000, 5'000},
      {"that moment before the next deadline", 0, 8'000, 300, 1'000},
      {"two even steps to it", 0, 8'000, 16'667, 8'833},
      {"three even steps to it", 0, 5'000, 16'000, 6'000},
      {"no wait at all", 0, 0, 5'000, 1'000},
  };
  for (const Case& c : cases) {
    ManualClock caseClock;
    TDXTimer caseTimer(caseClock);
    caseTimer.SetEnabled(true);
    ASSERT_TRUE(caseTimer.Idle(true));
    caseClock.SetMicros(c.now);
    EXPECT_EQ(caseTimer.PlanWake(c.wait, c.wakeBy), c.want - c.now) << c.label;
  }
  clock.SetMicros(0);
  timer.SetEnabled(true);
  EXPECT_EQ(timer.PlanWake(8'000), 0);  // due now
}

// Ticks let wait count as run at their deadlines when the loop wakes as it
// planned, and as late as the loop was otherwise: lagCount, FrameRate and
// the catch-up limit are what a loop woken at every deadline would give.
TEST_F(TimerTest, TicksLetWaitCountAsRunWhenTheLoopMeantToRunThem) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  std::vector<int> runs;  // ticks of each wake
  int moreWaiting = 0;
  // The tick at 0, then 400 wakes 8 ms after the next deadline, each 700 us
  // late: 3.6 s.
  for (int wake = 0; wake <= 400; ++wake) {
    int run = 0;
    for (;;) {
      const bool more = timer.TicksOfTheRunDue() > 1;
      if (!timer.Idle(true)) break;
      ++run;
      moreWaiting += more ? 1 : 0;
    }
    runs.push_back(run);
    clock.AdvanceMicros(timer.PlanWake(8'000) + 700);
  }
  EXPECT_EQ(runs.front(), 1);
  EXPECT_EQ(std::count(runs.begin() + 1, runs.end(), 9), 400);
  EXPECT_EQ(moreWaiting, 400 * 8);  // all but the last of each run
  ASSERT_EQ(lags.size(), 3'601u);
  EXPECT_EQ(std::count(lags.begin(), lags.end(), 1), 3'601);
  // The rates as with a wake at every deadline: 1001 ticks in the first
  // second (its start counted too), 1000 in each after.
  EXPECT_EQ(std::count(ratesSeen.begin(), ratesSeen.end(), 1001), 1000);
  EXPECT_EQ(ratesSeen.back(), 1000);
  EXPECT_EQ(timer.Stalls(), 0);
  EXPECT_EQ(timer.LatestMicros(), 700);
}

TEST_F(TimerTest, AWakeLaterThanPlannedByTheCatchUpLimitRestartsTheDeadlines) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  ASSERT_TRUE(timer.Idle(true));
  // Planned for 9000 (ticks due 1000 to 9000); woken 19.999 ms late: every
  // tick made up, the first 27.999 ms behind its deadline.
  clock.AdvanceMicros(timer.PlanWake(8'000) + 19'999);
  EXPECT_EQ(timer.TicksOfTheRunDue(), 28);
  int ticks = 0;
  while (timer.Idle(true)) ++ticks;
  EXPECT_EQ(ticks, 28);
  EXPECT_EQ(timer.Stalls(), 0);
  // Planned for 37000; woken 21 ms late: one tick, and the deadlines start
  // anew a millisecond after it.
  clock.AdvanceMicros(timer.PlanWake(8'000) + 21'000);
  ticks = 0;
  while (timer.Idle(true)) ++ticks;
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer.Stalls(), 1);
  EXPECT_EQ(timer.MicrosUntilDue(), 1'000);
}

TEST_F(TimerTest, ActiveOnlyStopsWhileInactiveAndRestartsOnReturn) {
  clock.SetMicros(0);
  timer.SetEnabled(true);
  ASSERT_TRUE(IdleAtMs(0));
  clock.SetMicros(5'000);
  EXPECT_FALSE(timer.Idle(false));
  clock.SetMicros(5'000'000);
  EXPECT_FALSE(timer.Idle(false));
  // Back in front at 6000 ms: restarted, so the window begins there.
  clock.SetMicros(6'000'000);
  EXPECT_TRUE(timer.Idle(true));
  ASSERT_TRUE(IdleAtMs(6'999));
  EXPECT_EQ(timer.FrameRate(), 0);
  ASSERT_TRUE(IdleAtMs(7'000));
  EXPECT_EQ(timer.FrameRate(), 4);
  timer.ActiveOnly = false;
  clock.SetMicros(8'000'000);
  EXPECT_TRUE(timer.Idle(false));
}

}  // namespace
}  // namespace trassa::game
