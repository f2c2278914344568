// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's random generator: PCG32 (M. E. O'Neill, "PCG: A Family of
// Simple Fast Space-Efficient Statistically Good Algorithms for Random Number
// Generation", 2014; the XSH RR output of a 64-bit linear congruential
// state), and a bounded draw by rejection.  Both are written out here rather
// than taken from <random>: the standard leaves the algorithm of
// uniform_int_distribution to each library, so the same seed gave different
// races under libstdc++ and libc++.  With this code a seed means the same
// race with every compiler and standard library.
#include <cstdint>

namespace trassa::game {

class TRandom {
 public:
  TRandom();  // seeded from the clock
  explicit TRandom(std::uint32_t seed);

  void Randomize();  // seeds anew from the clock
  // A seed taken from the clock, as Randomize takes one.
  static std::uint32_t ClockSeed();
  // Seed s starts the sequence of the reference implementation's
  // pcg32_srandom_r(s, kStream).
  void Seed(std::uint32_t seed);
  // The next 32 bits of the sequence.
  std::uint32_t Next();
  // A whole number drawn uniformly from a to b inclusive (a <= b).  Draws of
  // Next() below 2^32 mod (b - a + 1) are thrown away and drawn again, so
  // every result is exactly equally likely; the rest are taken modulo the
  // range.  One call takes one draw except with that small probability.
  int Uniform(int a, int b);

  // The stream (increment) of the sequence; 54 is the reference demo's.
  static constexpr std::uint64_t kStream = 54;

 private:
  std::uint64_t state_ = 0;
};

}  // namespace trassa::game
