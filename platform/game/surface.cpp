// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/surface.h"

#include <algorithm>
#include <cstring>

namespace trassa::game {

// Keeps the pixels row after row in one block without padding, so a pixel lies y * width + x
// elements from the start. A negative size counts as 0 and gives an empty surface. Single-pixel
// access checks its coordinates and FillRect cuts its rectangle before either goes through Row,
// which does no checking itself.
Surface565::Surface565(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

std::uint16_t Surface565::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

void Surface565::SetPixel(int x, int y, std::uint16_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = value;
}

void Surface565::Fill(std::uint16_t value) {
  // Every frame starts with a clear to black: one memset where both bytes agree.
  if ((value & 0xFF) == (value >> 8)) {
    if (!pixels_.empty()) std::memset(pixels_.data(), value & 0xFF, pixels_.size() * sizeof(std::uint16_t));
    return;
  }
  std::fill(pixels_.begin(), pixels_.end(), value);
}

void Surface565::FillRect(int x, int y, int width, int height, std::uint16_t value) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // The right edge comes from the uncut x: x = -3 with width 10 fills columns 0 to 6.
  const int right = std::min(x + width, width_);
  const int bottom = std::min(y + height, height_);
  // Sizes of zero or less and rectangles wholly outside end here, before a row address is formed.
  if (left >= right || top >= bottom) return;
  if (right - left == 1) {
    // One column (vertical lines): a plain strided store.
    std::uint16_t* p = Row(top) + left;
    for (int row = top; row < bottom; ++row, p += width_) *p = value;
    return;
  }
  for (int row = top; row < bottom; ++row) std::fill(Row(row) + left, Row(row) + right, value);
}

}  // namespace trassa::game
