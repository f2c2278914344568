// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/colour_key.h"

#include <algorithm>
#include <charconv>

namespace trassa::art {
namespace {

// Channel values that lie just outside the lowest and the highest 16-bit step
// under truncation (r, b: 5 bits, g: 6 bits) and also under rounding, in case
// a display converts that way.
constexpr std::uint8_t kLowRedBlue = 8;
constexpr std::uint8_t kLowGreen = 4;
constexpr std::uint8_t kHighRedBlue = 240;
constexpr std::uint8_t kHighGreen = 248;

std::uint8_t LiftChannel(std::uint8_t value, std::uint8_t keyValue, std::uint8_t low,
                         std::uint8_t high) {
  // Move the channel off the key's value in the direction away from the key.
  return keyValue < 128 ? std::max(value, low) : std::min(value, high);
}

}  // namespace

std::optional<Rgb> ParseRgb(const std::string& text) {
  int parts[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc() || next == p || parts[i] < 0 || parts[i] > 255) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
             static_cast<std::uint8_t>(parts[2])};
}

std::uint16_t ToRgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

Rgb FromRgb565(std::uint16_t pixel) {
  const int r5 = (pixel >> 11) & 31;
  const int g6 = (pixel >> 5) & 63;
  const int b5 = pixel & 31;
  return Rgb{static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2)),
             static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4)),
             static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2))};
}

Rgb LiftOffKey(Rgb colour, Rgb key) {
  if (ToRgb565(colour.r, colour.g, colour.b) != ToRgb565(key.r, key.g, key.b)) return colour;
  // Every channel steps just past the key's 16-bit cell, away from the key's
  // value; the keys in use sit at the ends of each channel's range, so the
  // colour moves by at most a few levels per channel.
  Rgb out = colour;
  out.r = LiftChannel(colour.r, key.r, kLowRedBlue, kHighRedBlue);
  out.g = LiftChannel(colour.g, key.g, kLowGreen, kHighGreen);
  out.b = LiftChannel(colour.b, key.b, kLowRedBlue, kHighRedBlue);
  return out;
}

void ApplyColourKey(Image& image, Rgb key) {
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    std::uint8_t* p = &image.rgba[i];
    Rgb colour = p[3] < kAlphaHalf ? key : LiftOffKey(Rgb{p[0], p[1], p[2]}, key);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = 255;
  }
}

void DitherFor565(Image& image, int periodX, int periodY) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Steps of the three channels: 5, 6 and 5 bits.
  static constexpr int kStep[3] = {8, 4, 8};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int phaseX = periodX > 0 ? x % periodX : x;
      const int phaseY = periodY > 0 ? y % periodY : y;
      const int threshold = kBayer[phaseY % 4][phaseX % 4];  // 0..15
      std::uint8_t* p = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        const int step = kStep[c];
        const int top = 255 / step;  // the highest level
        int level = p[c] / step;
        const int remainder = p[c] - level * step;
        // Up with probability remainder / step, compared in sixteenths.
        if (level < top && remainder * 16 > (threshold * 2 + 1) * step / 2) ++level;
        p[c] = static_cast<std::uint8_t>(std::min(255, level * step + step / 2 - 1));
      }
    }
}

void FlattenOntoBlack(Image& image) {
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    std::uint8_t* p = &image.rgba[i];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
    p[3] = 255;
  }
}

}  // namespace trassa::art
