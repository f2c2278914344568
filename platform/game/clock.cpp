// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/clock.h"

#include <chrono>

namespace trassa::game {

namespace {
// Reads the standard steady clock in whole microseconds, through one object that is created on
// first use and shared by its callers.
class SteadyClockImpl : public Clock {
 public:
  std::int64_t NowMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};
}  // namespace

Clock& SteadyClock() {
  static SteadyClockImpl clock;
  return clock;
}

}  // namespace trassa::game
