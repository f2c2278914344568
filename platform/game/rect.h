// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rectangle in screen pixels: Left and Top included, Right and Bottom
// excluded, so its width is Right - Left.
namespace trassa::game {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool operator==(const TRect&) const = default;
};

// True when the two rectangles share an area of at least one pixel; rectangles
// that only touch at an edge or a corner do not overlap.
constexpr bool OverlapsWithArea(const TRect& a, const TRect& b) {
  const int left = a.Left > b.Left ? a.Left : b.Left;
  const int right = a.Right < b.Right ? a.Right : b.Right;
  const int top = a.Top > b.Top ? a.Top : b.Top;
  const int bottom = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
  return left < right && top < bottom;
}

}  // namespace trassa::game
