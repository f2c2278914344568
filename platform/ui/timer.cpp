// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/timer.h"

#include "platform/ui/application.h"

namespace trassa::ui {

Timer::Timer() { App().AddTimer(this); }
Timer::~Timer() { App().RemoveTimer(this); }

void Timer::SetInterval(int ms) {
  interval_ = ms;
  if (enabled_) due_ = App().Now() + EffectiveInterval();
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) due_ = App().Now() + EffectiveInterval();
}

void Timer::Fire(std::uint64_t now) {
  // Counted from now, not from the old due time: due at 1000 but fired at 1700, interval 1000
  // gives 2700. Set before OnTimer, so a SetInterval in the handler has the last word.
  due_ = now + EffectiveInterval();
  if (OnTimer) OnTimer();
}

}  // namespace trassa::ui
