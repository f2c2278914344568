// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the game code names them, and the display's 16-bit pixel format.
#include <cstdint>

namespace trassa::game {

// A colour given by its red, green and blue intensities (0..255 each).
struct TColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  constexpr bool operator==(const TColor&) const = default;
};

constexpr TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return TColor{r, g, b}; }

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clYellow{255, 255, 0};
inline constexpr TColor clBlue{0, 0, 255};

// RGB565: 5 bits red, 6 bits green, 5 bits blue; the low bits of each
// intensity are dropped, so (4, 4, 4) becomes red 0, green 1, blue 0.
constexpr std::uint16_t ToRgb565(TColor c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

}  // namespace trassa::game
