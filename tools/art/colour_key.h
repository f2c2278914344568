// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Preparing a rendering for the game's 16-bit display.  The game converts
// every picture to RGB565 by dropping the low bits of each channel and then
// compares the colour key there, so a colour that merely comes close to the
// key vanishes just as the key does.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/art/image.h"

namespace trassa::art {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// "r,g,b" with each part 0..255; nothing for anything else.
std::optional<Rgb> ParseRgb(const std::string& text);

// RGB565 by truncation, the display's conversion.
std::uint16_t ToRgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Back to 8 bits a channel by bit replication (what a 565 pixel looks like).
Rgb FromRgb565(std::uint16_t pixel);

// Alpha below one half counts as meant to be transparent.
constexpr std::uint8_t kAlphaHalf = 128;

// The colour an opaque pixel gets so that it survives the keyed blit: the
// colour itself unless it would equal the key in 16 bits, else the nearest
// colour just outside the key's 16-bit cell.
Rgb LiftOffKey(Rgb colour, Rgb key);

// Every pixel with alpha below one half becomes exactly the key colour, every
// other pixel keeps its colour (lifted off the key where needed); all alpha
// becomes 255.
void ApplyColourKey(Image& image, Rgb key);

// Ordered dithering for the 16-bit display: each channel is set to one of
// the two 16-bit levels around it, the upper one with a chance that grows
// with its distance from the lower one (4 x 4 Bayer thresholds), so smooth
// gradients do not break into bands when the game drops the low bits.  The
// value stored for a level truncates to that level.  The threshold grid is
// laid out by x modulo periodX and y modulo periodY (0: no modulo): with the
// pattern size, every pattern of a picture is dithered alike; with a looping
// picture's period, columns that repeat the first ones still do.
void DitherFor565(Image& image, int periodX, int periodY);

// Composes the picture onto black and makes it opaque.
void FlattenOntoBlack(Image& image);

}  // namespace trassa::art
