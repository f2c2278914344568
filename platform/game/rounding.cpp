// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/rounding.h"

#include <cmath>

namespace trassa::game {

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
