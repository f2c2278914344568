// SPDX-License-Identifier: GPL-3.0-or-later
// Frame time against the time of a plain copy of the back surface, both
// taken in the same iteration, so their ratio holds on a noisy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace trassa::bench {

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Sums the frame and copy times over a benchmark's iterations.
class CopyRatio {
 public:
  // Times frame() and then copy(), back to back; the frame's time is the
  // iteration's manual time.  Work before the call stays untimed.
  template <typename Frame, typename Copy>
  void Time(benchmark::State& state, Frame&& frame, Copy&& copy) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const auto t1 = std::chrono::steady_clock::now();
    copy();
    const auto t2 = std::chrono::steady_clock::now();
    frameTotal_ += Seconds(t1 - t0);
    copyTotal_ += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t1 - t0));
  }

  // The counter ratio_to_copy (frame time / copy time) and, when asked,
  // copy_us, the mean copy time in microseconds.
  void Report(benchmark::State& state, bool withCopyMicroseconds) const {
    state.counters["ratio_to_copy"] = copyTotal_ > 0 ? frameTotal_ / copyTotal_ : 0;
    if (withCopyMicroseconds) {
      state.counters["copy_us"] = benchmark::Counter(copyTotal_ * 1e6 / static_cast<double>(state.iterations()));
    }
  }

 private:
  double frameTotal_ = 0;
  double copyTotal_ = 0;
};

}  // namespace trassa::bench
