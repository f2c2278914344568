// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/timer.h"

#include <algorithm>

#include "platform/game/race_tape.h"
#include "platform/game/rounding.h"

namespace trassa::game {

TDXTimer::TDXTimer(Clock& clock) : clock_(&clock) {}

int TDXTimer::FrameRate() const {
  const int measured = FrameRateOverride.value_or(frameRate_);
  return tape_ != nullptr ? tape_->FrameRate(measured) : measured;
}

void TDXTimer::Restart(std::int64_t nowMicros) {
  windowStartMs_ = nowMicros / 1000;
  lastTickMs_ = windowStartMs_;
  dueMicros_ = nowMicros;
  wakeMicros_ = kNoWake;
}

void TDXTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) Restart(clock_->NowMicros());
}

std::int64_t TDXTimer::MicrosUntilDue() {
  return std::max<std::int64_t>(0, dueMicros_ - clock_->NowMicros());
}

std::int64_t TDXTimer::PlanWake(std::int64_t waitMicros, std::int64_t wakeByMicros) {
  const std::int64_t now = clock_->NowMicros();
  if (now >= dueMicros_) return 0;
  const std::int64_t wait = std::max<std::int64_t>(0, waitMicros);
  std::int64_t wake = dueMicros_ + wait;
  if (wakeByMicros >= 0 && wait > 0) {
    const std::int64_t by = std::max(dueMicros_, now + wakeByMicros);
    // Up to that moment in even steps, none longer than the wait: two
    // wakes a display refresh rather than three, the last of them at it.
    const std::int64_t steps = (by - dueMicros_ + wait - 1) / wait;
    wake = steps <= 1 ? by : dueMicros_ + (by - dueMicros_) / steps;
  }
  wakeMicros_ = wake;
  return wake - now;
}

std::int64_t TDXTimer::TicksOfTheRunDue() {
  const std::int64_t now = clock_->NowMicros();
  if (!enabled_ || now < dueMicros_ || dueMicros_ - wakeMicros_ >= kMaxCatchUpMicros) return 0;
  const std::int64_t last = std::min(now, wakeMicros_ + kMaxCatchUpMicros - 1);
  return (last - dueMicros_) / kMinTickMicros + 1;
}

bool TDXTimer::Idle(bool applicationActive) {
  const bool running = applicationActive || !ActiveOnly;
  const bool resumed = running && !wasActive_;
  wasActive_ = running;
  if (!enabled_ || !running) return false;
  const std::int64_t now = clock_->NowMicros();
  if (resumed) Restart(now);
  if (now < dueMicros_) return false;

  // The moment the tick counts as run at: a tick the loop let wait (its
  // deadline before the planned wake) as much earlier as it was let wait,
  // as if the loop had woken at its deadline and been just as late.
  const std::int64_t waited = std::max<std::int64_t>(0, std::min(wakeMicros_, now) - dueMicros_);
  const std::int64_t tickMicros = now - waited;

  // One deadline a tick, a period apart.  A wake-up that came late (the
  // system's scheduler under load, a slow present) is made up by the next
  // ticks following at once, so the pace holds; a stall longer than
  // kMaxCatchUpMicros starts the deadlines anew from now instead, so it never
  // turns into a burst of ticks.
  latestMicros_ = std::max(latestMicros_, tickMicros - dueMicros_);
  dueMicros_ += kMinTickMicros;
  if (tickMicros - dueMicros_ >= kMaxCatchUpMicros) {
    dueMicros_ = now + kMinTickMicros;
    ++stalls_;
  }

  const std::int64_t nowMs = tickMicros / 1000;
  ++tickCount_;
  const std::int64_t elapsedMs = nowMs - windowStartMs_;
  if (elapsedMs >= 1000) {
    frameRate_ = RoundHalfEven(static_cast<double>(tickCount_) * 1000.0 / static_cast<double>(elapsedMs));
    tickCount_ = 0;
    windowStartMs_ = nowMs;
  }
  const int lagCount = static_cast<int>(std::max<std::int64_t>(1, nowMs - lastTickMs_));
  lastTickMs_ = nowMs;
  if (OnTimer) OnTimer(lagCount);
  return true;
}

}  // namespace trassa::game
