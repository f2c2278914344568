// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 640 x 480 RGB565 frame as 32-bit pixels in a window of any size:
// letterboxed, scaled by whole pixels where the window allows (the nearest
// pixel below one).  The conversion widens each channel by repeating its top bits;
// two 256-entry tables (one per byte of the 16-bit pixel) do it for any
// channel layout, and for the usual XRGB8888 layout vector code does the
// same arithmetic eight or sixteen pixels at a time, so a whole-pixel scale
// costs about what writing the window's pixels costs.
#include <cstdint>
#include <span>

namespace trassa::game::internal {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Where the picture goes in a window of the given size: the largest whole
// multiple of the frame that fits, centred; in a window smaller than the
// frame, the largest rectangle of the frame's proportions (at least 1 x 1).
PictureRect Letterbox(int windowWidth, int windowHeight);

// RGB565 -> a 32-bit pixel with 8-bit channels at the given places (the
// masks of the target format, e.g. XRGB8888: 0xFF0000, 0xFF00, 0xFF).  Each
// 5- or 6-bit channel is widened by repeating its top bits, so black stays
// 0 and full intensity becomes 255.
class Rgb565Tables {
 public:
  // Returns false (and converts nothing) unless every mask is 8 contiguous bits.
  bool Set(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);
  std::uint32_t Convert(std::uint16_t pixel) const { return high_[pixel >> 8] | low_[pixel & 0xFF]; }
  // Red, green and blue in the low three bytes, high to low (XRGB8888).
  bool Xrgb() const { return xrgb_; }

 private:
  std::uint32_t high_[256] = {};
  std::uint32_t low_[256] = {};
  bool xrgb_ = false;
};

// The source pixel (row or column) under the centre of target pixel
// `target` when `sourceSize` pixels are scaled to `targetSize`.
int NearestSource(int target, int targetSize, int sourceSize);

using ScaleFunction = void (*)(std::span<const std::uint16_t> frame, const Rgb565Tables& tables,
                               std::uint32_t* target, int pitchPixels, int width, int height);

// Writes `frame` (640 x 480, 640 a row) scaled into `target`, a rectangle of
// width x height 32-bit pixels with `pitchPixels` pixels a row, with the
// fastest code this processor runs.
void ScaleFrame(std::span<const std::uint16_t> frame, const Rgb565Tables& tables, std::uint32_t* target,
                int pitchPixels, int width, int height);

// Every way of scaling this processor can run, fastest first (ScaleFrame's
// is the first); each writes the same pixels.  "avx2" and "sse2" convert
// XRGB8888 at scales 1 to 4 with vector code and leave the rest to the
// tables; "portable" uses the tables alone, on any processor.
struct FrameScaler {
  const char* name;
  ScaleFunction scale;
};
std::span<const FrameScaler> FrameScalers();

}  // namespace trassa::game::internal
