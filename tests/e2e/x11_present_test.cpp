// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 presenter on a real X server (x11_present.sh starts one): a frame
// of random pixels shown in windows of every kind of size, scaled by the
// server's render extension and by us, and read back from the window.  Every
// pixel of the picture must be the table conversion of its source pixel (at
// whole scales exactly that one; below one the one under the centre, or a
// neighbour where the server's fixed point rounds the other way), and the
// bars around it black.
// GoogleTest before Xlib, whose None and Bool macros it would not survive.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/game/display.h"
#include "platform/game/internal/frame_scaler.h"
#include "platform/game/internal/x11_window.h"

namespace trassa::game::internal {
namespace {

struct WindowCase {
  const char* name;
  int width, height;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class X11Present : public ::testing::TestWithParam<WindowCase> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  X11Present() : frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    std::uint32_t seed = 2654435761u;
    for (std::uint16_t& pixel : frame) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      pixel = static_cast<std::uint16_t>(seed);
    }
  }

  // The window's pixels after one present, and the conversion of its visual.
  std::vector<std::uint32_t> PresentAndRead(X11Scaling scaling, bool& serverScaled, Rgb565Tables& tables) {
    const WindowCase& c = GetParam();
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, c.width, c.height, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    if (window == nullptr) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    EXPECT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = XOpenDisplay(nullptr);
    const ::Window xwindow = info.info.x11.window;
    // Mapped, at its size (no window manager runs).
    XSync(info.info.x11.display, False);
    SDL_PumpEvents();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, xwindow, &attributes);
    EXPECT_EQ(attributes.width, c.width);
    EXPECT_EQ(attributes.height, c.height);
    tables.Set(static_cast<std::uint32_t>(attributes.visual->red_mask),
               static_cast<std::uint32_t>(attributes.visual->green_mask),
               static_cast<std::uint32_t>(attributes.visual->blue_mask));
    std::vector<std::uint32_t> pixels;
    {
      std::unique_ptr<Presenter> presenter = CreateX11Presenter(window, c.width, c.height, scaling, &serverScaled);
      EXPECT_NE(presenter, nullptr);
      if (presenter != nullptr) {
        EXPECT_TRUE(presenter->OwnThread());
        EXPECT_TRUE(presenter->Present(frame, true));
        XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(c.width),
                                  static_cast<unsigned>(c.height), AllPlanes, ZPixmap);
        EXPECT_NE(image, nullptr);
        if (image != nullptr) {
          for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
              pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
          XDestroyImage(image);
        }
      }
    }
    XCloseDisplay(display);
    SDL_DestroyWindow(window);
    return pixels;
  }

  std::uint16_t Source(int x, int y) const { return frame[static_cast<std::size_t>(y) * kScreenWidth + x]; }

  // Pixels that are neither their source pixel's conversion (or, off whole
  // scales, a neighbour's) inside the picture nor black outside it.
  int WrongPixels(const std::vector<std::uint32_t>& pixels, const Rgb565Tables& tables) const {
    const WindowCase& c = GetParam();
    const PictureRect rect = Letterbox(c.width, c.height);
    const bool whole = rect.width % kScreenWidth == 0 && rect.width / kScreenWidth == rect.height / kScreenHeight;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t got = pixels[static_cast<std::size_t>(y) * c.width + x];
        const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
        if (!inside) {
          wrong += got != 0;
          continue;
        }
        const int sx = NearestSource(x - rect.x, rect.width, kScreenWidth);
        const int sy = NearestSource(y - rect.y, rect.height, kScreenHeight);
        bool match = got == (tables.Convert(Source(sx, sy)) & 0xFFFFFF);
        for (int dy = -1; dy <= 1 && !match && !whole; ++dy)
          for (int dx = -1; dx <= 1 && !match; ++dx) {
            const int nx = sx + dx, ny = sy + dy;
            if (nx >= 0 && ny >= 0 && nx < kScreenWidth && ny < kScreenHeight)
              match = got == (tables.Convert(Source(nx, ny)) & 0xFFFFFF);
          }
        wrong += !match;
      }
    }
    return wrong;
  }

  std::vector<std::uint16_t> frame;
};

TEST_P(X11Present, TheServerScalesThePictureAsWeDo) {
  bool serverScaled = false;
  Rgb565Tables tables;
  const std::vector<std::uint32_t> pixels = PresentAndRead(X11Scaling::kByServerWhereItCan, serverScaled, tables);
  EXPECT_TRUE(serverScaled) << "Xvfb has the render extension";
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(WrongPixels(pixels, tables), 0);
}

TEST_P(X11Present, OurOwnScalingShowsTheSamePicture) {
  bool serverScaled = true;
  Rgb565Tables tables;
  const std::vector<std::uint32_t> pixels = PresentAndRead(X11Scaling::kByUs, serverScaled, tables);
  EXPECT_FALSE(serverScaled);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(WrongPixels(pixels, tables), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, X11Present,
                         ::testing::Values(WindowCase{"Exact", 640, 480}, WindowCase{"Sxga2x", 1280, 1024},
                                           WindowCase{"Window3x", 1920, 1440}, WindowCase{"Uhd4x", 3840, 2160},
                                           WindowCase{"Wide1x", 800, 500}, WindowCase{"Small", 400, 300},
                                           WindowCase{"Narrow", 333, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trassa::game::internal
