#pragma once
// The level's random generator and the rounding the levels use.
#include <cstdint>
#include <random>

namespace trassa::game {

class TRandom {
 public:
  TRandom();  // seeded from the clock
  explicit TRandom(std::uint32_t seed);

  void Randomize();  // seeds anew from the clock
  void Seed(std::uint32_t seed);
  // A whole number drawn uniformly from a to b inclusive (a <= b).
  int Uniform(int a, int b);

 private:
  std::mt19937 engine_;
};

// Nearest whole number, halves to the even one: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(double value);

}  // namespace trassa::game
