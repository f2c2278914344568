// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen and window: the Alt+Enter chord, the window's size and picture
// under SDL's dummy driver (a desktop of 1024 x 768), and the choice kept in
// the player's settings for the next level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/game/display.h"
#include "platform/game/internal/key_codes.h"
#include "platform/game/internal/window_fit.h"
#include "platform/system/error_box.h"
#include "platform/system/settings.h"
#include "tests/support/env_override.h"
#include "tests/support/scratch_home.h"

namespace trassa::game {
namespace {

TEST(WindowModeKeysTest, AltWithEitherEnterKeyIsTheSwitch) {
  struct Case {
    SDL_Scancode key;
    unsigned mods;
    bool toggles;
  };
  for (const Case& c : {Case{SDL_SCANCODE_RETURN, KMOD_LALT, true}, Case{SDL_SCANCODE_RETURN, KMOD_RALT, true},
                        Case{SDL_SCANCODE_KP_ENTER, KMOD_LALT, true},
                        Case{SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_NUM | KMOD_CAPS, true},
                        Case{SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LSHIFT, true},
                        Case{SDL_SCANCODE_RETURN, KMOD_NONE, false}, Case{SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
                        Case{SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_RALT, false},
                        Case{SDL_SCANCODE_SPACE, KMOD_LALT, false}, Case{SDL_SCANCODE_F, KMOD_LALT, false}})
    EXPECT_EQ(internal::IsWindowModeToggle(c.key, c.mods), c.toggles)
        << SDL_GetScancodeName(c.key) << " mods " << c.mods;
}

// The window mode's window: the largest whole multiple of 640 x 480 that
// fits the usable area with its frame, centred; 640 x 480 at least.
TEST(WindowModeFitTest, TheWindowWithItsFrameFitsTheUsableArea) {
  using internal::FrameExtents;
  using internal::WindowRect;
  const struct {
    const char* label;
    WindowRect usable;
    FrameExtents frame;
    WindowRect client;
  } cases[] = {
      {"no frame, just room", {0, 0, 1280, 1024}, {}, {0, 32, 1280, 960}},
      {"a frame on the same desktop", {0, 0, 1280, 1024}, {1, 1, 20, 5}, {320, 279, 640, 480}},
      {"a frame on a larger desktop", {0, 0, 1920, 1080}, {4, 4, 30, 4}, {320, 73, 1280, 960}},
      {"at most twice", {0, 0, 3840, 2160}, {1, 1, 20, 5}, {1280, 607, 1280, 960}},
      {"below a panel", {0, 40, 1280, 984}, {1, 1, 20, 5}, {320, 299, 640, 480}},
      {"too small for even 640 x 480", {100, 0, 600, 400}, {2, 2, 10, 2}, {102, 10, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const WindowRect client = internal::FramedWindowRect(c.usable, c.frame, 2);
    EXPECT_EQ(client, c.client);
    if (c.usable.width >= 642) {
      EXPECT_TRUE(internal::FitsWithFrame(client, c.frame, c.usable));
    }
  }
  // What the window had before its frame showed does not fit any more.
  EXPECT_FALSE(internal::FitsWithFrame({0, 32, 1280, 960}, {1, 1, 20, 5}, {0, 0, 1280, 1024}));
}

// The newest window of the process (SDL numbers windows from 1).
SDL_Window* NewestWindow() {
  SDL_Window* newest = nullptr;
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
  return newest;
}

class WindowModeTest : public ::testing::Test {
 protected:
  WindowModeTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  // Composes one frame (a red square at the top left) and shows it.
  void ShowFrame(TDXDraw& display) {
    display.Fill(0x001F);
    display.Surface().FillRect(0, 0, 10, 10, 0xF800);
    display.Flip();
  }
  // The pixel at (x, y), as XRGB, of the newest picture the dummy driver
  // saved of its window: all that anybody sees of it.
  std::uint32_t Shown(int x, int y) const {
    // SDL_window<id>-<update>.bmp, the updates numbered through the process.
    std::string newest;
    long newestUpdate = -1;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      const std::size_t dash = name.rfind('-');
      if (entry.path().extension() != ".bmp" || dash == std::string::npos) continue;
      const long update = std::atol(name.c_str() + dash + 1);
      if (update > newestUpdate) {
        newestUpdate = update;
        newest = entry.path().string();
      }
    }
    SDL_Surface* saved = newest.empty() ? nullptr : SDL_LoadBMP(newest.c_str());
    if (saved == nullptr) return 0xDEADBEEF;
    SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(saved);
    const std::uint32_t pixel = static_cast<const std::uint32_t*>(xrgb->pixels)[y * xrgb->pitch / 4 + x] & 0xFFFFFF;
    SDL_FreeSurface(xrgb);
    return pixel;
  }
  static void WindowSize(int& width, int& height) { SDL_GetWindowSize(NewestWindow(), &width, &height); }

  testing::TempFolder folder{"window-mode"};
  testing::DataHomeOverride home{folder.Path()};
  // The dummy driver saves every update of the window here.
  testing::CurrentFolderOverride inFolder{folder.Path()};
  testing::EnvOverride saveFrames{"SDL_VIDEO_DUMMY_SAVE_FRAMES", "1"};
  sys::ErrorBoxCapture box;
  ManualClock clock;
};

TEST_F(WindowModeTest, TheSwitchResizesLetterboxesAndIsKeptForTheNextLevel) {
  int width = 0, height = 0;
  {
    TDXDraw display(TDXDraw::Mode::kWindow, clock);
    ASSERT_TRUE(display.Initialize());
    EXPECT_STREQ(display.PresenterName(), "window-surface");
    EXPECT_TRUE(display.FullScreen());
    WindowSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    ShowFrame(display);
    // 640 x 480 centred in 1024 x 768, black around it.
    EXPECT_EQ(Shown(192, 144), 0xFF0000u);
    EXPECT_EQ(Shown(192 + 10, 144 + 10), 0x0000FFu);
    EXPECT_EQ(Shown(191, 144), 0u);
    EXPECT_EQ(Shown(192, 143), 0u);

    display.SetFullScreen(false);
    WindowSize(width, height);
    // 1280 x 960 does not fit a 1024 x 768 desktop: 640 x 480.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The picture again, at the next refresh.
    EXPECT_GT(display.MicrosUntilPresent(), 0);
    clock.AdvanceMs(17);
    display.PresentPending();
    EXPECT_EQ(Shown(0, 0), 0xFF0000u);
    EXPECT_EQ(Shown(639, 479), 0x0000FFu);
    display.Finalize();
  }
  EXPECT_EQ(sys::LoadSettings().windowMode, sys::WindowMode::kWindow);
  {
    TDXDraw next(TDXDraw::Mode::kWindow, clock);
    ASSERT_TRUE(next.Initialize());
    EXPECT_FALSE(next.FullScreen());
    WindowSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    next.SetFullScreen(true);
    next.Finalize();
  }
  EXPECT_EQ(sys::LoadSettings().windowMode, sys::WindowMode::kFullScreen);
  EXPECT_TRUE(box.Messages().empty());
}

TEST_F(WindowModeTest, TheWindowIsShownWithTheFirstFrameOrAfterAQuarterSecondWithout) {
  {
    TDXDraw display(TDXDraw::Mode::kWindow, clock);
    ASSERT_TRUE(display.Initialize());
    EXPECT_EQ(SDL_GetWindowFlags(NewestWindow()) & SDL_WINDOW_SHOWN, 0u);
    ShowFrame(display);
    EXPECT_NE(SDL_GetWindowFlags(NewestWindow()) & SDL_WINDOW_SHOWN, 0u);
  }
  TDXDraw display(TDXDraw::Mode::kWindow, clock);
  ASSERT_TRUE(display.Initialize());
  clock.AdvanceMs(249);
  display.PresentPending();
  EXPECT_EQ(SDL_GetWindowFlags(NewestWindow()) & SDL_WINDOW_SHOWN, 0u);
  clock.AdvanceMs(1);
  display.PresentPending();
  EXPECT_NE(SDL_GetWindowFlags(NewestWindow()) & SDL_WINDOW_SHOWN, 0u);
}

// Nobody sees the dummy driver's window unless its updates are saved: then
// nothing is converted, yet the frames count as shown and the window opens
// with the first of them.
TEST_F(WindowModeTest, UnderTheDummyDriverUnseenFramesAreNotConverted) {
  testing::EnvOverride unsaved{"SDL_VIDEO_DUMMY_SAVE_FRAMES", std::nullopt};
  TDXDraw display(TDXDraw::Mode::kWindow, clock);
  ASSERT_TRUE(display.Initialize());
  EXPECT_STREQ(display.PresenterName(), "unseen");
  ShowFrame(display);
  EXPECT_EQ(display.PresentCount(), 1);
  EXPECT_NE(SDL_GetWindowFlags(NewestWindow()) & SDL_WINDOW_SHOWN, 0u);
  clock.AdvanceMs(17);
  ShowFrame(display);
  EXPECT_EQ(display.PresentCount(), 2);
  EXPECT_EQ(display.Pixel(0, 0), 0xF800);
}

}  // namespace
}  // namespace trassa::game
