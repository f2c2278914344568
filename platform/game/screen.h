// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level screen: 640 x 480 pixels in 16 bits.  Every size and position
// derived from it (the last visible column, the first one beyond the right
// edge, the period of the art's dither on wide layers) is computed from
// these; the build reads kScreenWidth from this line (art/CMakeLists.txt).

namespace trassa::game {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kScreenBitCount = 16;

}  // namespace trassa::game
