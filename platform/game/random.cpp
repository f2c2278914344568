#include "platform/game/random.h"

#include <chrono>
#include <cmath>

namespace trassa::game {

namespace {
std::uint32_t ClockSeed() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(now ^ (now >> 32));
}
}  // namespace

TRandom::TRandom() : engine_(ClockSeed()) {}
TRandom::TRandom(std::uint32_t seed) : engine_(seed) {}

void TRandom::Randomize() { engine_.seed(ClockSeed()); }
void TRandom::Seed(std::uint32_t seed) { engine_.seed(seed); }

int TRandom::Uniform(int a, int b) {
  std::uniform_int_distribution<int> distribution(a, b);
  return distribution(engine_);
}

int RoundHalfEven(double value) {
  // Explicit rather than through the floating-point rounding mode, which any
  // library could have changed.
  const double down = std::floor(value);
  const double rest = value - down;
  double result = down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) result = down + 1.0;
  return static_cast<int>(result);
}

}  // namespace trassa::game
