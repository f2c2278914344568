// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between the tick loop and the presenter: a mailbox of one frame.  Every
// tick composes a frame; the newest one is handed over at most once per
// display refresh, older ones are dropped.  A presenter on its own thread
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

  // A new frame is in the back surface.
  void FrameComposed() { waiting_ = true; }
  // The last frame is to be shown again, with the bars around it.
  void Repaint() {
    waiting_ = true;
    repaint_ = true;
  }
  // Hands the back surface over when a frame is waiting, a refresh period
  // has passed since the last hand-over and the presenter is free.  Called
  // only between handlers, when the back surface holds a finished frame.
  // Returns whether it handed a frame over.
  bool Service(std::span<const std::uint16_t> backSurface);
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
