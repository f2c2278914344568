// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window timer: while enabled, OnTimer runs on the user-interface thread
// once per interval, never more often than every kMinimumInterval
// milliseconds.  A tick never interrupts a handler, and ticks missed while the
// thread was busy are not caught up.
#include <cstdint>
#include <functional>

namespace trassa::ui {

class Timer {
 public:
  static constexpr int kMinimumInterval = 15;  // ms

  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  // Milliseconds; a running timer starts its interval anew.
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  // Enabling a running timer changes nothing; enabling a stopped one starts
  // its interval from now.
  void SetEnabled(bool on);

  std::function<void()> OnTimer;

  // For the application's loop.
  int EffectiveInterval() const { return interval_ < kMinimumInterval ? kMinimumInterval : interval_; }
  std::uint64_t Due() const { return due_; }
  void Fire(std::uint64_t now);

 private:
  int interval_ = 1000;
  bool enabled_ = false;
  std::uint64_t due_ = 0;
};

}  // namespace trassa::ui
