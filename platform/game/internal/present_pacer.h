// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between the tick loop and the presenter: a mailbox of one frame.  Every
// tick finishes a frame; the newest one is handed over at most once per
// display refresh, older ones are dropped (and, since the display composes
// only the frame it hands over, never drawn).  A presenter on its own thread
// gets a copy of the frame and shows it while the ticks go on; one that must
// stay on the loop's thread (SDL's renderer and window surface) is called
// directly, and then only once a refresh.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/game/clock.h"
#include "platform/game/presenter.h"

namespace trassa::game::internal {

class PresentPacer {
 public:
  // `refreshMicros`: the display's refresh period, the shortest time
  // between two hand-overs.
  PresentPacer(Clock& clock, std::unique_ptr<Presenter> presenter, std::int64_t refreshMicros);
  ~PresentPacer();  // waits for a present under way, shows nothing more
  PresentPacer(const PresentPacer&) = delete;
  PresentPacer& operator=(const PresentPacer&) = delete;

  // A new frame is finished (composed or still to be composed).
  void FrameFinished() { waiting_ = true; }
  // The last frame is to be shown again, with the bars around it.
  void Repaint() {
    waiting_ = true;
    repaint_ = true;
  }
  // Whether Take would hand a frame over now: a frame is waiting, a refresh
  // period has passed since the last hand-over and the presenter is free.
  bool ReadyToTake();
  // Hands the back surface over, which holds the waiting frame composed;
  // only right after ReadyToTake said so.
  void Take(std::span<const std::uint16_t> backSurface);
  // Microseconds until Service may hand over the waiting frame; -1 when no
  // frame is waiting.
  std::int64_t MicrosUntilDue();

  // Frames handed over, and frames the presenter has finished showing.
  long long Handed() const { return handed_; }
  long long Presented() const;

 private:
  void Run();

  Clock& clock_;
  std::unique_ptr<Presenter> presenter_;
  const std::int64_t refreshMicros_;
  bool waiting_ = false;
  bool repaint_ = false;
  bool everHanded_ = false;
  std::int64_t lastHandedMicros_ = 0;
  long long handed_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::uint16_t> mailbox_;  // the worker's while busy_
  bool busy_ = false;
  bool mailboxRepaint_ = false;
  bool stop_ = false;
  long long presented_ = 0;
  std::thread worker_;
};

}  // namespace trassa::game::internal
