// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding of the pictures the programs carry: PNG (any colour type, with
// alpha) and baseline JPEG.  Pictures come as bytes compiled into the program.
// And the one picture the game writes, a screenshot, as PNG.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace trassa::codec {

// Straight (not premultiplied) RGBA, row-major, 4 bytes a pixel, no padding.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint8_t* PixelAt(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* PixelAt(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Raised for bytes that are not a picture of a supported kind, or damaged.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsPng(std::span<const std::uint8_t> bytes);
bool IsJpeg(std::span<const std::uint8_t> bytes);

RgbaPicture DecodePng(std::span<const std::uint8_t> bytes);
RgbaPicture DecodeJpeg(std::span<const std::uint8_t> bytes);  // opaque: alpha 255
// Chooses the decoder by the file signature.
RgbaPicture DecodePicture(std::span<const std::uint8_t> bytes);

// The picture as an opaque 8-bit RGB PNG file (alpha dropped); empty when
// it cannot be encoded.
std::string EncodeOpaquePng(const RgbaPicture& picture);

}  // namespace trassa::codec
