// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game timer: one tick per idle pass of the main loop while enabled (and,
// with ActiveOnly, while the application is active), at most 1000 ticks a
// second on a schedule of one deadline a millisecond, with the frame rate
// measured over windows of at least one second.
#include <cstdint>
#include <functional>

#include "platform/game/clock.h"

namespace trassa::game {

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

  // Frames a second of the last finished window; 0 before the first.
  int FrameRate() const { return frameRate_; }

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
