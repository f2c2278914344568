// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game timer: one tick per idle pass of the main loop while enabled (and,
// with ActiveOnly, while the application is active), at most 1000 ticks a
// second on a schedule of one deadline a millisecond, with the frame rate
// measured over windows of at least one second.
#include <cstdint>
#include <functional>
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

  // How the pace held (benchmarks): the stalls that restarted the deadlines,
  // and the largest lateness of a tick behind its deadline, in microseconds.
  long long Stalls() const { return stalls_; }
  std::int64_t LatestMicros() const { return latestMicros_; }
  void ClearPaceRecord() {
    stalls_ = 0;
    latestMicros_ = 0;
  }

  // The pacing ceiling: one deadline a tick, 1000 microseconds apart.
  static constexpr std::int64_t kMinTickMicros = 1000;
  // Ticks that fell behind their deadlines by less than this are made up;
  // further behind, the deadlines start anew.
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
  long long stalls_ = 0;
  std::int64_t latestMicros_ = 0;
};

}  // namespace trassa::game
