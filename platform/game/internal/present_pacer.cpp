// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/present_pacer.h"

#include <pthread.h>

#include <algorithm>

namespace trassa::game::internal {

// Passes finished frames to a presenter at most once per refresh period, either by a direct call
// or through a one-frame mailbox that a worker thread empties. busy_ says whose turn the mailbox
// is: Take fills it and sets the flag, Run shows it and clears the flag. Run never touches the
// hand-over state (waiting_, repaint_, lastHandedMicros_), so that state needs no lock.
PresentPacer::PresentPacer(Clock& clock, std::unique_ptr<Presenter> presenter, std::int64_t refreshMicros)
    : clock_(clock), presenter_(std::move(presenter)), refreshMicros_(std::max<std::int64_t>(refreshMicros, 0)) {
  if (presenter_->OwnThread()) worker_ = std::thread([this] { Run(); });
}

PresentPacer::~PresentPacer() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
}

void PresentPacer::Run() {
  // Named, so a profile or the pace benchmark can tell its share.
  pthread_setname_np(pthread_self(), "present");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    // Tested before the mailbox is used, so a frame still in it at shutdown is dropped.
    if (stop_) return;
    const bool repaint = mailboxRepaint_;
    // Unlocked while showing, so ReadyToTake and Presented need not wait for the display; busy_
    // keeps Take off the mailbox meanwhile.
    lock.unlock();
    presenter_->Present(mailbox_, repaint);
    lock.lock();
    ++presented_;
    busy_ = false;
  }
}

std::int64_t PresentPacer::MicrosUntilDue() {
  if (!waiting_) return -1;
  if (!everHanded_) return 0;
  // Last hand-over at 1000, period 16667, now 11000: 6667 left. An overdue frame gives 0, since -1
  // means no frame.
  return std::max<std::int64_t>(0, lastHandedMicros_ + refreshMicros_ - clock_.NowMicros());
}

bool PresentPacer::ReadyToTake() {
  if (!waiting_) return false;
  if (everHanded_ && clock_.NowMicros() - lastHandedMicros_ < refreshMicros_) return false;
  if (!worker_.joinable()) return true;
  std::lock_guard lock(mutex_);
  return !busy_;  // else the newest frame goes at the next chance
}

void PresentPacer::Take(std::span<const std::uint16_t> backSurface) {
  const std::int64_t now = clock_.NowMicros();
  if (worker_.joinable()) {
    std::lock_guard lock(mutex_);
    mailbox_.assign(backSurface.begin(), backSurface.end());
    mailboxRepaint_ = repaint_;
    busy_ = true;
    wake_.notify_one();
  } else {
    presenter_->Present(backSurface, repaint_);
    std::lock_guard lock(mutex_);
    ++presented_;
  }
  waiting_ = false;
  repaint_ = false;
  everHanded_ = true;
  // The time read before the present, so a slow direct present counts towards the period.
  lastHandedMicros_ = now;
  ++handed_;
}

long long PresentPacer::Presented() const {
  std::lock_guard lock(mutex_);
  return presented_;
}

}  // namespace trassa::game::internal
