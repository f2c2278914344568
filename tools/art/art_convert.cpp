// SPDX-License-Identifier: GPL-3.0-or-later
// Turns one raw rendering (RGBA PNG from rsvg-convert) into the picture the
// game embeds.
//
//   art_convert key <r,g,b> <in.png> <out.png> [<dx> <dy>]   colour-keyed, 24-bit PNG
//   art_convert opaque <in.png> <out.png> [<dx> <dy>]        flattened onto black, 24-bit PNG
//   art_convert alpha <in.png> <out.png>         RGBA PNG
//   art_convert jpg <in.png> <out.jpg>           flattened onto black, baseline JPEG
//
// <dx> <dy>, for pictures the game shows in 16 bits: dither to RGB565 levels
// with the threshold grid repeating every <dx> columns and <dy> rows ("0":
// no repeat).
// The rendering must already have the picture's size: the build renders at
// the manifest's width and height.
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "tools/art/colour_key.h"
#include "tools/art/image.h"

namespace {

constexpr int kJpegQuality = 95;

int Usage() {
  std::fputs(
      "usage: art_convert key <r,g,b> <in.png> <out.png> [<dither dx> <dither dy>]\n"
      "       art_convert opaque <in.png> <out.png> [<dither dx> <dither dy>]\n"
      "       art_convert alpha|jpg <in.png> <out>\n",
      stderr);
  return 2;
}

std::optional<int> ParsePeriod(const std::string& text) {
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

struct Dither {
  int periodX = 0;
  int periodY = 0;
};

// The optional dither periods at argv[at], argv[at + 1]; false when malformed.
bool ParseDither(int argc, char** argv, int at, std::optional<Dither>& dither) {
  if (argc == at) return true;
  if (argc != at + 2) return false;
  std::optional<int> x = ParsePeriod(argv[at]);
  std::optional<int> y = ParsePeriod(argv[at + 1]);
  if (!x || !y) return false;
  dither = Dither{*x, *y};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trassa::art;
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  try {
    if (mode == "key") {
      std::optional<Rgb> key = argc >= 5 ? ParseRgb(argv[2]) : std::nullopt;
      std::optional<Dither> dither;
      if (!key || !ParseDither(argc, argv, 5, dither)) return Usage();
      Image image = ReadPng(argv[3]);
      // Dithering first: the key then takes the transparent pixels and lifts
      // any seen pixel that dithering moved onto it.
      if (dither) DitherFor565(image, dither->periodX, dither->periodY);
      ApplyColourKey(image, *key);
      WritePngRgb(argv[4], image);
      return 0;
    }
    if (mode == "opaque") {
      std::optional<Dither> dither;
      if (argc < 4 || !ParseDither(argc, argv, 4, dither)) return Usage();
      Image image = ReadPng(argv[2]);
      FlattenOntoBlack(image);
      if (dither) DitherFor565(image, dither->periodX, dither->periodY);
      WritePngRgb(argv[3], image);
      return 0;
    }
    if (argc != 4) return Usage();
    Image image = ReadPng(argv[2]);
    if (mode == "alpha") {
      WritePngRgba(argv[3], image);
    } else if (mode == "jpg") {
      FlattenOntoBlack(image);
      WriteJpeg(argv[3], image, kJpegQuality);
    } else {
      return Usage();
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_convert: %s\n", e.what());
    return 1;
  }
}
