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
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace trassa::game
