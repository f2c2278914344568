// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one clock of the platform layer; tests drive a clock of their own.
#include <cstdint>

namespace trassa::game {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds from an arbitrary start; never goes backwards.
  virtual std::int64_t NowMicros() = 0;
};

// The machine's monotonic clock.
Clock& SteadyClock();

// A clock that moves only when told (tests).
class ManualClock : public Clock {
 public:
  std::int64_t NowMicros() override { return now_; }
  void SetMicros(std::int64_t now) { now_ = now; }
  void AdvanceMicros(std::int64_t delta) { now_ += delta; }
  void AdvanceMs(std::int64_t delta) { now_ += delta * 1000; }

 private:
  std::int64_t now_ = 0;
};

}  // namespace trassa::game
