#pragma once
// The level's full-screen display: a 640 x 480 RGB565 back surface that the
// frame is composed into, shown in a desktop full-screen window scaled with
// black bars.  A headless display (tests) composes frames exactly the same
// way and simply has no window to present to.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/game/canvas.h"
#include "platform/game/surface.h"

namespace trassa::game {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kScreenBitCount = 16;

class TDXImageList;

class TDXDraw {
 public:
  enum class Mode { kWindow, kHeadless };

  explicit TDXDraw(Mode mode = Mode::kHeadless);
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  Mode DisplayMode() const { return mode_; }

  // Window mode: opens the level's borderless desktop full-screen window,
  // hidden until the display is set up.  Returns false when no window can be
  // opened at all.  Headless: does nothing and returns true.
  bool OpenWindow();

  // Sets the display up: the back surface, the renderer and texture (window
  // mode), the conversion of every bound picture list to 16 bits; then runs
  // OnInitialize.  When no display can be opened the error box shows
  // "Display mode cannot be changed (640x480 16bit)", the display stays unset
  // and OnInitialize does not run.  Returns whether the display is set up.
  bool Initialize();
  // Tears the display down; runs OnFinalize first when it was set up.
  void Finalize();

  bool Initialized() const { return initialized_; }
  // The display ready test of each frame: set up, with its back surface.
  bool CanDraw() const;

  Surface565& Surface() { return surface_; }
  const Surface565& Surface() const { return surface_; }
  std::uint16_t Pixel(int x, int y) const { return surface_.Pixel(x, y); }
  // Fills the whole back surface with a raw RGB565 value (Fill(0) is black).
  void Fill(std::uint16_t value) { surface_.Fill(value); }

  // A fresh canvas on the back surface with the default font, pen and brush.
  TCanvas Canvas();

  // Shows the back surface: one upload and a scaled copy, no vsync.
  // Headless: nothing to show.
  void Flip();
  // Makes the screen's surfaces anew after the system dropped them, and
  // shows the back surface again.
  void Restore();

  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;

  // Picture lists bound to this display register themselves here so they are
  // converted when the display is set up.
  void Bind(TDXImageList* list);
  void Unbind(TDXImageList* list);

 private:
  struct Window;

  Mode mode_;
  bool initialized_ = false;
  Surface565 surface_;
  std::unique_ptr<internal::TextCache> texts_;
  std::unique_ptr<Window> window_;
  std::vector<TDXImageList*> lists_;
};

}  // namespace trassa::game
