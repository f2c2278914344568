// Turns one raw rendering (RGBA PNG from rsvg-convert) into the picture the
// game embeds.
//
//   art_convert key <r,g,b> <in.png> <out.png>   colour-keyed, 24-bit PNG
//   art_convert opaque <in.png> <out.png>        flattened onto black, 24-bit PNG
//   art_convert alpha <in.png> <out.png>         RGBA PNG
//   art_convert jpg <in.png> <out.jpg>           flattened onto black, baseline JPEG
//
// The rendering must already have the picture's size: the build renders at
// the manifest's width and height.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/art/colour_key.h"
#include "tools/art/image.h"

namespace {

constexpr int kJpegQuality = 95;

int Usage() {
  std::fputs(
      "usage: art_convert key <r,g,b> <in.png> <out.png>\n"
      "       art_convert opaque|alpha|jpg <in.png> <out>\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trassa::art;
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  try {
    if (mode == "key") {
      if (argc != 5) return Usage();
      std::optional<Rgb> key = ParseRgb(argv[2]);
      if (!key) return Usage();
      Image image = ReadPng(argv[3]);
      ApplyColourKey(image, *key);
      WritePngRgb(argv[4], image);
      return 0;
    }
    if (argc != 4) return Usage();
    Image image = ReadPng(argv[2]);
    if (mode == "opaque") {
      FlattenOntoBlack(image);
      WritePngRgb(argv[3], image);
    } else if (mode == "alpha") {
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
