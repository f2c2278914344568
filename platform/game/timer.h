// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game timer: one tick per idle pass of the main loop while enabled (and,
// with ActiveOnly, while the application is active), at most 1000 ticks a
// second on a schedule of one deadline a millisecond, with the frame rate
// measured over windows of at least one second.  The loop may wake less
// often than once a tick and run the ticks that fell due while it slept back
// to back (PlanWake): each such tick counts as run when the loop would have
// run it had it woken at every deadline, so FrameRate, lagCount and the
// catch-up limit are the same either way.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "platform/game/clock.h"

namespace trassa::game {

class TapeDeck;

class TDXTimer {
 public:
  explicit TDXTimer(Clock& clock = SteadyClock());

  bool Enabled() const { return enabled_; }
  // Switching on starts a new measuring window (the tick count is kept) and
  // makes the timer due at once.
  void SetEnabled(bool enabled);

  int Interval = 0;  // only 0 is used: every due idle pass ticks
  bool ActiveOnly = true;
  // One call per tick; lagCount is milliseconds since the previous tick, at least 1.
  std::function<void(int lagCount)> OnTimer;

  // The frame rate the level sees: the measured one, or the override where
  // one is set (tests and benchmarks choose the speed tiers so), through the
  // tape deck when one is used (which notes it, or plays the tape's).
  int FrameRate() const;
  std::optional<int> FrameRateOverride;
  // Frames a second of the last finished window; 0 before the first.
  int MeasuredFrameRate() const { return frameRate_; }
  // The deck the level's rate goes through; nullptr: none.
  void UseTape(TapeDeck* deck) { tape_ = deck; }

  // The idle pass: ticks once when enabled, active (where ActiveOnly) and
  // due; the frame rate is updated before OnTimer runs.  Becoming active
  // again restarts the timer like switching it on.  Returns whether it ticked.
  bool Idle(bool applicationActive = true);
  // Microseconds until the next tick may run (0 when due now).
  std::int64_t MicrosUntilDue();
  // The loop's next wake when it lets ticks wait: microseconds from now (0
  // when a tick is due now, and then nothing is planned).  It wakes
  // `waitMicros` after the next deadline or, when the loop must be awake
  // `wakeByMicros` from now (negative: no such moment), on the way there in
  // even steps of at most `waitMicros` and then at that moment, but never
  // before the next deadline.
  // The ticks whose deadlines fall within that wait count as run as much
  // earlier as they were let wait.
  std::int64_t PlanWake(std::int64_t waitMicros, std::int64_t wakeByMicros = -1);
  // How many ticks are due now of the run the loop began at its planned
  // wake (the ticks whose deadlines come less than kMaxCatchUpMicros after
  // that wake): the loop runs them back to back and shows only the last
  // frame.  0 while the loop wakes for every tick, as on a machine too slow
  // for 1000 ticks a second.
  std::int64_t TicksOfTheRunDue();

  // How the pace held (benchmarks): the stalls that restarted the deadlines,
  // and the largest lateness of a tick behind its deadline, in microseconds
  // (a tick let wait by PlanWake: only what it ran later than planned).
  long long Stalls() const { return stalls_; }
  std::int64_t LatestMicros() const { return latestMicros_; }
  void ClearPaceRecord() {
    stalls_ = 0;
    latestMicros_ = 0;
  }

  // The pacing ceiling: one deadline a tick, 1000 microseconds apart.
  static constexpr std::int64_t kMinTickMicros = 1000;
  // Ticks that fell behind their deadlines by less than this are made up;
  // further behind, the deadlines start anew (a tick let wait by PlanWake:
  // behind the wake the loop planned).
  static constexpr std::int64_t kMaxCatchUpMicros = 20'000;

 private:
  void Restart(std::int64_t nowMicros);

  Clock* clock_;
  TapeDeck* tape_ = nullptr;
  bool enabled_ = false;
  bool wasActive_ = true;
  int frameRate_ = 0;
  std::int64_t tickCount_ = 0;
  std::int64_t windowStartMs_ = 0;
  std::int64_t lastTickMs_ = 0;
  std::int64_t dueMicros_ = 0;
  // The planned wake; the ticks due up to it were let wait.
  static constexpr std::int64_t kNoWake = std::numeric_limits<std::int64_t>::min() / 2;
  std::int64_t wakeMicros_ = kNoWake;
  long long stalls_ = 0;
  std::int64_t latestMicros_ = 0;
};

}  // namespace trassa::game
