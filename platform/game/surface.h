// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 16-bit (RGB565) picture in memory: the display's back surface and the
// converted pictures of the picture list.
#include <cstdint>
#include <span>
#include <vector>

namespace trassa::game {

class Surface565 {
 public:
  Surface565() = default;
  Surface565(int width, int height);  // filled with 0 (black)

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }

  std::uint16_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint16_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::span<std::uint16_t> Pixels() { return pixels_; }
  std::span<const std::uint16_t> Pixels() const { return pixels_; }

  // Reads 0 outside the surface; writes outside it are dropped.
  std::uint16_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint16_t value);

  void Fill(std::uint16_t value);
  // Fills the rectangle of the given size at (x, y), cut to the surface.
  void FillRect(int x, int y, int width, int height, std::uint16_t value);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint16_t> pixels_;
};

}  // namespace trassa::game
