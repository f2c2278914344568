// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed-size queue from one thread to one other, without locks or
// allocation: the producer's Push fails when the queue is full rather than
// wait, the consumer's Pop fails when it is empty.
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace trassa::audio {

template <typename T, std::size_t N>
class SpscRing {
  static_assert((N & (N - 1)) == 0, "N is a power of two");

 public:
  bool Push(const T& value) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    items_[head & (N - 1)] = value;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  std::optional<T> Pop() {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return std::nullopt;
    T value = items_[tail & (N - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return value;
  }

 private:
  std::array<T, N> items_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace trassa::audio
