// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures as the art tools see them: straight RGBA, 8 bits a channel, and
// the files they are read from and written to (PNG, baseline JPEG).
#include <cstdint>
#include <string>
#include <vector>

namespace trassa::art {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, 4 bytes a pixel, not premultiplied

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Any PNG (palette, grey, 16-bit, with or without alpha) as 8-bit RGBA.
// Throws std::runtime_error naming the file when it cannot be read.
Image ReadPng(const std::string& path);
// A baseline or progressive JPEG as opaque RGBA.
Image ReadJpeg(const std::string& path);
// Chooses the reader by the file's signature.
Image ReadPicture(const std::string& path);

// 24-bit PNG: the alpha channel is dropped as it stands (flatten first).
void WritePngRgb(const std::string& path, const Image& image);
// 32-bit PNG with the alpha channel.
void WritePngRgba(const std::string& path, const Image& image);
// Baseline (sequential, Huffman) JPEG without chroma subsampling; alpha dropped.
void WriteJpeg(const std::string& path, const Image& image, int quality);

// The whole file's bytes; throws std::runtime_error when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace trassa::art
