// SPDX-License-Identifier: GPL-3.0-or-later
// A representative level frame composed into the back surface, against a
// plain copy of that surface (640 x 480 x 2 = 614,400 bytes) timed in the
// same loop.  The counter ratio_to_copy is frame time / copy time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/copy_ratio.h"
#include "platform/game/display.h"
#include "platform/game/image_list.h"

namespace {

using trassa::bench::CopyRatio;
using trassa::game::Surface565;
using trassa::game::TCanvas;
using trassa::game::TDXDraw;
using trassa::game::TDXImageList;
using trassa::game::TPictureCollectionItem;

// Deterministic pictures with the proportions of the level art: opaque strips,
// a forest band whose upper part is key black, sprites on a key background.
std::uint32_t Hash(int x, int y) {
  // Unsigned arithmetic wraps by definition, so the same x and y give the same value in every run.
  // The xor-shifts feed the high bits back into the low ones, which matters because callers take
  // small remainders and single bytes of the result.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Returns w * h RGBA pixels, row by row. Alpha is 255 everywhere, so transparency is carried by
// the key colour alone: (0, 0, keyB), which is black for 0 and pure blue for 255. With keyed false
// no pixel takes the key and keyB has no effect.
std::vector<std::uint8_t> Picture(int w, int h, bool keyed, std::uint8_t keyB) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const std::uint32_t n = Hash(x, y);
      bool key = false;
      if (keyed) {
        if (w >= 600) {
          // Tree line: black sky above a jagged edge at 30..60 % of the height.
          const int edge = h * 3 / 10 + static_cast<int>(Hash(x / 7, 0) % static_cast<std::uint32_t>(h * 3 / 10));
          // For the 180-high forest h * 3 / 10 is 54, so the edge falls at rows 54 to 107. Hashing
          // x / 7 holds one height for seven columns, which gives runs of key pixels instead of
          // single-column noise. The height must be at least 4, or the remainder would divide by
          // zero.
          key = y < edge;
        } else {
          // A blob filling about 60 % of the box.
          const double dx = (x - w / 2.0) / (w / 2.0);
          const double dy = (y - h / 2.0) / (h / 2.0);
          // In these scaled coordinates the box spans -1..1 both ways, so the ellipse covers pi /
          // 4 * 0.78, about 61 % of it.
          key = dx * dx + dy * dy > 0.78;
        }
      }
      if (key) {
        p[0] = 0, p[1] = 0, p[2] = keyB;
      } else {
        // Red stays in 40..189, green in 60..209 and blue in 30..129, so a picture pixel can't
        // equal either key, even after the reduction to 565. Lower minimums could punch stray
        // holes in the sprites.
        p[0] = static_cast<std::uint8_t>(40 + n % 150);
        p[1] = static_cast<std::uint8_t>(60 + (n >> 8) % 150);
        p[2] = static_cast<std::uint8_t>(30 + (n >> 16) % 100);
      }
      p[3] = 255;
    }
  return rgba;
}

// The display is declared before the list, which is built with its address and so is destroyed
// first. The raw pointers refer to items reached through the list and are not freed here; they
// must stay valid while later pictures are added.
struct Scene {
  TDXDraw display{TDXDraw::Mode::kHeadless};
  TDXImageList list{&display};
  TPictureCollectionItem* sky;
  TPictureCollectionItem* forest;
  TPictureCollectionItem* road;
  std::vector<TPictureCollectionItem*> sprites;
  std::vector<std::uint16_t> copySource;
  int frame = 0;

  Scene() {
    sky = &Add("Sky", 1580, 195, false, 0);
    forest = &Add("BackFon", 1480, 180, true, 0);
    road = &Add("Road", 850, 132, false, 0);
    const int sizes[6][2] = {{88, 58}, {129, 43}, {64, 64}, {159, 150}, {30, 30}, {110, 52}};
    for (int i = 0; i < 6; ++i) {
      const bool blueKey = i == 0 || i == 4;
      std::string name = "S";
      name += std::to_string(i);
      sprites.push_back(&Add(name, sizes[i][0], sizes[i][1], true, blueKey ? 255 : 0));
      // Add has set black as the key; this must match the blue background painted with keyB 255,
      // or the boxes of sprites 0 and 4 would be drawn with it.
      if (blueKey) sprites.back()->TransparentColor = trassa::game::clBlue;
    }
    display.Initialize();
    copySource.assign(static_cast<std::size_t>(640) * 480, 0x1234);
  }

  TPictureCollectionItem& Add(const std::string& name, int w, int h, bool keyed, std::uint8_t keyB) {
    TPictureCollectionItem& item = list.Add();
    item.Name = name;
    item.Transparent = keyed;
    item.TransparentColor = trassa::game::clBlack;
    item.LoadFromRgba(w, h, Picture(w, h, keyed, keyB));
    return item;
  }

  // Draws back to front: the forest's keyed upper part leaves the sky visible, and texts and lines
  // go over the pictures. The fill clears whatever the previous frame or Copy left.
  void Frame() {
    ++frame;
    Surface565& s = display.Surface();
    display.Fill(0);
    // The scroll runs 0..699, and at its end the sky still reaches x = 881 and the forest 781. The
    // road wraps at 200, so it reaches at least 651. No strip leaves a gap on the 640-pixel
    // surface.
    const int scroll = frame % 700;
    sky->Draw(s, -scroll, 1, 0);
    forest->Draw(s, -scroll, 140, 0);
    road->Draw(s, -(scroll % 200), 300, 0);
    for (int i = 0; i < 6; ++i) sprites[static_cast<std::size_t>(i)]->Draw(s, 60 + i * 95, 250 + (i % 3) * 40, 0);

    TCanvas canvas = display.Canvas();
    canvas.Font.Color = trassa::game::clYellow;
    canvas.Brush.Style = trassa::game::TBrushStyle::bsClear;
    canvas.TextOut(600, 435, "1000");
    canvas.TextOut(10, 435, "Жизни:");
    canvas.TextOut(550, 435, "Время:");
    canvas.TextOut(230, 435, "Осталось проехать:");
    canvas.Font.Style = trassa::game::fsBold;
    canvas.Font.Size = 9;
    // Division and remainder bind before the subtraction: frame 49 shows 1200 m and frame 50 shows
    // 1199 m, so this text stays the same for 50 frames.
    canvas.TextOut(230, 450, std::to_string(1200 - frame / 50 % 1200) + " m");
    // The race clock changes every frame, so it is a new text every frame.
    const int ticks = frame % 60, seconds = frame / 60 % 60, minutes = frame / 3600;
    // The parts are not zero-padded: frame 3725 gives "1:2:5".
    canvas.TextOut(550, 450, std::to_string(minutes) + ":" + std::to_string(seconds) + ":" + std::to_string(ticks));
    canvas.Pen.Color = trassa::game::clRed;
    canvas.Rectangle(11, 450, 110, 465);
    for (int i = 1; i <= 100; ++i) {
      // Red climbs from 156 to 255 and green from 1 to 100 across the bar, so each of the 100
      // lines needs a pen colour of its own.
      canvas.Pen.Color = trassa::game::Rgb(static_cast<std::uint8_t>((i + 155) % 256), static_cast<std::uint8_t>(i % 256), 0);
      canvas.MoveTo(10 + i, 450);
      canvas.LineTo(10 + i, 465);
    }
    canvas.Release();
  }

  // Assumes the surface's pixels are contiguous, with no padding between rows. It overwrites the
  // finished frame, so it has to run after the drawing; ClobberMemory keeps the compiler from
  // dropping the store.
  void Copy() {
    std::memcpy(display.Surface().Pixels().data(), copySource.data(), copySource.size() * 2);
    benchmark::ClobberMemory();
  }
};

// The frame, timed by hand so a copy can be timed beside it in each iteration.
void BM_LevelFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 200; ++i) scene.Frame();  // warm the text cache and the caches
  CopyRatio times;
  for (auto _ : state) {
    times.Time(
        state,
        [&] {
          scene.Frame();
          benchmark::DoNotOptimize(scene.display.Surface().Pixels().data());
        },
        [&] { scene.Copy(); });
  }
  times.Report(state, true);
}
// Manual time is required here: CopyRatio reports only the frame's duration, while the default
// timer would count the copy too.
BENCHMARK(BM_LevelFrame)->UseManualTime();

void BM_CopyBackSurface(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Copy();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 480 * 2);
}
BENCHMARK(BM_CopyBackSurface);

// The same pictures drawn with SDL's RLE colour-keyed blits, for comparison
// with the picture list's own run blitter (pictures only, no texts or lines).
void BM_PicturesSdlRle(benchmark::State& state) {
  // The scene serves only for its Copy here; the pictures are drawn into a separate surface.
  Scene scene;
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  auto make = [](int w, int h, bool keyed, std::uint8_t keyB) {
    std::vector<std::uint8_t> rgba = Picture(w, h, keyed, keyB);
    // This surface borrows the vector's pixels, so it must be converted and freed before the
    // lambda returns. The converted surface owns its pixels, and the caller frees it.
    SDL_Surface* rgbaSurface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgbaSurface, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(rgbaSurface);
    if (keyed) SDL_SetColorKey(converted, SDL_TRUE | SDL_RLEACCEL, SDL_MapRGB(converted->format, 0, 0, keyB));
    return converted;
  };
  SDL_Surface* sky = make(1580, 195, false, 0);
  SDL_Surface* forest = make(1480, 180, true, 0);
  SDL_Surface* road = make(850, 132, false, 0);
  const int sizes[6][2] = {{88, 58}, {129, 43}, {64, 64}, {159, 150}, {30, 30}, {110, 52}};
  std::vector<SDL_Surface*> sprites;
  for (int i = 0; i < 6; ++i) sprites.push_back(make(sizes[i][0], sizes[i][1], true, (i == 0 || i == 4) ? 255 : 0));
  auto blit = [&](SDL_Surface* src, int x, int y) {
    // SDL ignores the width and height of the target rectangle and writes the clipped result back
    // into it, so each blit gets a fresh one.
    SDL_Rect at{x, y, 0, 0};
    SDL_BlitSurface(src, nullptr, back, &at);
  };
  int frame = 0;
  CopyRatio times;
  for (auto _ : state) {
    times.Time(
        state,
        [&] {
          ++frame;
          SDL_FillRect(back, nullptr, 0);
          const int scroll = frame % 700;
          // Positions and order repeat the picture part of Scene::Frame; change them together, or
          // the ratios no longer compare the same work.
          blit(sky, -scroll, 1);
          blit(forest, -scroll, 140);
          blit(road, -(scroll % 200), 300);
          for (int i = 0; i < 6; ++i) blit(sprites[static_cast<std::size_t>(i)], 60 + i * 95, 250 + (i % 3) * 40);
          benchmark::DoNotOptimize(back->pixels);
        },
        [&] { scene.Copy(); });
  }
  times.Report(state, false);
  for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
  SDL_FreeSurface(sky);
  SDL_FreeSurface(forest);
  SDL_FreeSurface(road);
  SDL_FreeSurface(back);
}
BENCHMARK(BM_PicturesSdlRle)->UseManualTime();

// The picture part of BM_LevelFrame alone, drawn by the picture list.
void BM_PicturesRunBlitter(benchmark::State& state) {
  Scene scene;
  CopyRatio times;
  for (auto _ : state) {
    times.Time(
        state,
        [&] {
          // Scene::Frame is bypassed to leave out texts and lines, so the counter is advanced by
          // hand. It starts from 0, giving the same scroll sequence as the SDL benchmark.
          ++scene.frame;
          Surface565& s = scene.display.Surface();
          scene.display.Fill(0);
          const int scroll = scene.frame % 700;
          scene.sky->Draw(s, -scroll, 1, 0);
          scene.forest->Draw(s, -scroll, 140, 0);
          scene.road->Draw(s, -(scroll % 200), 300, 0);
          for (int i = 0; i < 6; ++i) scene.sprites[static_cast<std::size_t>(i)]->Draw(s, 60 + i * 95, 250 + (i % 3) * 40, 0);
          benchmark::DoNotOptimize(s.Pixels().data());
        },
        [&] { scene.Copy(); });
  }
  times.Report(state, false);
}
BENCHMARK(BM_PicturesRunBlitter)->UseManualTime();

}  // namespace
