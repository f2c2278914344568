// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/game/display.h"

namespace trassa::game::internal {

PictureRect Letterbox(int windowWidth, int windowHeight) {
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  const int scale = std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight);
  PictureRect rect;
  if (scale >= 1) {
    rect.width = kScreenWidth * scale;
    rect.height = kScreenHeight * scale;
  } else if (static_cast<long long>(windowWidth) * kScreenHeight <= static_cast<long long>(windowHeight) * kScreenWidth) {
    rect.width = windowWidth;
    rect.height = std::max(1, windowWidth * kScreenHeight / kScreenWidth);
  } else {
    rect.height = windowHeight;
    rect.width = std::max(1, windowHeight * kScreenWidth / kScreenHeight);
  }
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

namespace {
// The place of an 8-bit channel within a 32-bit pixel, or -1.
int ChannelShift(std::uint32_t mask) {
  if (mask == 0) return -1;
  const int shift = std::countr_zero(mask);
  return (mask >> shift) == 0xFF ? shift : -1;
}
}  // namespace

bool Rgb565Tables::Set(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
  const int r = ChannelShift(redMask), g = ChannelShift(greenMask), b = ChannelShift(blueMask);
  if (r < 0 || g < 0 || b < 0) return false;
  // High byte RRRRRGGG, low byte GGGBBBBB.  The widened green takes its top
  // three bits and its two repeated bits from the high byte, the middle
  // three from the low byte, so the two halves never share a bit.
  for (std::uint32_t v = 0; v < 256; ++v) {
    const std::uint32_t red5 = v >> 3;
    const std::uint32_t greenTop3 = v & 7;
    const std::uint32_t red8 = (red5 << 3) | (red5 >> 2);
    const std::uint32_t greenFromHigh = (greenTop3 << 5) | (greenTop3 >> 1);
    high_[v] = (red8 << r) | (greenFromHigh << g);
    const std::uint32_t greenLow3 = v >> 5;
    const std::uint32_t blue5 = v & 31;
    const std::uint32_t blue8 = (blue5 << 3) | (blue5 >> 2);
    low_[v] = ((greenLow3 << 2) << g) | (blue8 << b);
  }
  return true;
}

void ScaleFrame(std::span<const std::uint16_t> frame, const Rgb565Tables& tables, std::uint32_t* target,
                int pitchPixels, int width, int height) {
  if (width <= 0 || height <= 0 || frame.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  if (width % kScreenWidth == 0 && height % kScreenHeight == 0 && width / kScreenWidth == height / kScreenHeight) {
    // Whole pixels: each source row once, widened, then copied down.
    const int scale = width / kScreenWidth;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::uint16_t* source = frame.data() + static_cast<std::size_t>(y) * kScreenWidth;
      std::uint32_t* first = target + static_cast<std::size_t>(y) * scale * pitchPixels;
      std::uint32_t* out = first;
      if (scale == 1) {
        for (int x = 0; x < kScreenWidth; ++x) out[x] = tables.Convert(source[x]);
      } else if (scale == 2) {
        for (int x = 0; x < kScreenWidth; ++x) {
          const std::uint32_t pixel = tables.Convert(source[x]);
          out[0] = pixel;
          out[1] = pixel;
          out += 2;
        }
      } else {
        for (int x = 0; x < kScreenWidth; ++x) {
          const std::uint32_t pixel = tables.Convert(source[x]);
          for (int i = 0; i < scale; ++i) *out++ = pixel;
        }
      }
      for (int i = 1; i < scale; ++i) std::memcpy(first + static_cast<std::size_t>(i) * pitchPixels, first, rowBytes);
    }
    return;
  }
  // Any other size: the nearest source pixel of each target pixel.
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    columns[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * kScreenWidth / width);
  int previousRow = -1;
  for (int y = 0; y < height; ++y) {
    const int sourceRow = static_cast<int>(static_cast<long long>(y) * kScreenHeight / height);
    std::uint32_t* out = target + static_cast<std::size_t>(y) * pitchPixels;
    if (sourceRow == previousRow) {
      std::memcpy(out, out - pitchPixels, rowBytes);
      continue;
    }
    const std::uint16_t* source = frame.data() + static_cast<std::size_t>(sourceRow) * kScreenWidth;
    for (int x = 0; x < width; ++x) out[x] = tables.Convert(source[columns[static_cast<std::size_t>(x)]]);
    previousRow = sourceRow;
  }
}

}  // namespace trassa::game::internal
