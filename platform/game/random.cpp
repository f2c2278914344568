// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/random.h"

#include <chrono>

namespace trassa::game {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = (TRandom::kStream << 1u) | 1u;  // must be odd
}  // namespace

std::uint32_t TRandom::ClockSeed() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(now ^ (now >> 32));
}

TRandom::TRandom() { Seed(ClockSeed()); }
TRandom::TRandom(std::uint32_t seed) { Seed(seed); }

void TRandom::Randomize() { Seed(ClockSeed()); }

// pcg32_srandom_r: one step from 0, add the seed, one more step.
void TRandom::Seed(std::uint32_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t TRandom::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int TRandom::Uniform(int a, int b) {
  // The range in unsigned arithmetic, where a wrap is defined; 0 stands for
  // all 2^32 values (a = INT_MIN, b = INT_MAX), where every draw is taken.
  const std::uint32_t range = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a) + 1u;
  std::uint32_t offset = Next();
  if (range != 0) {
    const std::uint32_t threshold = (0u - range) % range;  // 2^32 mod range
    while (offset < threshold) offset = Next();
    offset %= range;
  }
  return static_cast<int>(static_cast<std::uint32_t>(a) + offset);
}

}  // namespace trassa::game
