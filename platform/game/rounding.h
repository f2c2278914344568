// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rounding the levels compare animation positions with.
namespace trassa::game {

// Nearest whole number, halves to the even one: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(double value);

}  // namespace trassa::game
