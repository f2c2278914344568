// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/rounding.h"

#include <gtest/gtest.h>

namespace trassa::game {
namespace {

// Runs a table of doubles through RoundHalfEven: exact halves must land on the even neighbour, so
// 2.5 gives 2 but 3.5 gives 4, while other values go to the nearest integer.
TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int want;
  };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {0.5, 0},    {1.5, 2},    {-0.5, 0},   {-1.5, -2}, {-2.5, -2},
      {2.49999, 2}, {2.50001, 3}, {2.0, 2}, {2.9, 3},   {-2.6, -3},  {3.0000000001, 3}, {1e6 + 0.5, 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.want) << c.value;
}

}  // namespace
}  // namespace trassa::game
