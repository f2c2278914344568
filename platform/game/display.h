// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's display: a 640 x 480 RGB565 back surface that every frame is
// composed into, shown full screen (or, after Alt+Enter, in a window)
// letterboxed with whole-pixel scaling.  The newest composed frame is shown
// at most once per display refresh, by a presenter chosen for the machine:
// on a GPU SDL's GL renderer, otherwise (Mesa's software renderer, no GL at
// all) our own conversion into the window's framebuffer, on X11 from a
// thread of its own.  A headless display (tests) composes frames exactly the
// same way and shows them only to a presenter a test gives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/game/canvas.h"
#include "platform/game/clock.h"
#include "platform/game/presenter.h"
#include "platform/game/screen.h"
#include "platform/game/surface.h"

namespace trassa::game {

class TDXImageList;
namespace internal {
class PresentPacer;
}

class TDXDraw {
 public:
  enum class Mode { kWindow, kHeadless };

  // `clock` paces the presents (at most one a display refresh).
  explicit TDXDraw(Mode mode = Mode::kHeadless, Clock& clock = SteadyClock());
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  Mode DisplayMode() const { return mode_; }

  // Window mode: opens the level's window, hidden: full screen (a borderless
  // window of the desktop's size, asked to be full screen without waiting
  // for a window manager) or, as the player's settings say, a framed window.
  // Returns false when no window can be opened at all.  Headless: does
  // nothing and returns true.
  bool OpenWindow();

  // Sets the display up: the back surface, the presenter (window mode), the
  // conversion of every bound picture list to 16 bits; then runs
  // OnInitialize.  The window is shown with the first composed frame (or
  // after a short while without one).  When no display can be opened the
  // error box shows "Display mode cannot be changed (640x480 16bit)", the
  // display stays unset and OnInitialize does not run.  Returns whether the
  // display is set up.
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

  // The frame in the back surface is finished: it is shown now or, when a
  // frame was shown less than a display refresh ago or the presenter is still
  // busy, at the next chance unless a newer frame replaces it.  Never waits
  // for the screen.  Headless without a presenter: nothing to show.
  void Flip();
  // Shows the waiting frame when the display can take it; the level's loop
  // calls this between handlers.
  void PresentPending();
  // Microseconds until PresentPending can show the waiting frame; -1 when
  // no frame waits.
  std::int64_t MicrosUntilPresent();
  // The last frame again, with the bars around it (the window was exposed
  // or resized).
  void Repaint();
  // Makes the screen's surfaces anew after the system dropped them, and
  // shows the back surface again.
  void Restore();

  // Frames the presenter has finished showing, and frames handed to it.
  long long PresentCount() const;
  long long FramesHandedOver() const;
  // Which presenter shows the frames ("x11", "window-surface",
  // "gl-renderer", "headless", "none" before set-up).
  const char* PresenterName() const { return presenterName_; }
  // Headless (tests): frames go to `presenter`, at most one every
  // `refreshMicros` of the display's clock.  Before Initialize.
  void UsePresenter(std::unique_ptr<Presenter> presenter, std::int64_t refreshMicros);

  // Full screen or a window (Alt+Enter).  The choice is kept in the player's
  // settings for the next level and the next race; the frames, the back
  // surface and everything the level sees stay as they are.
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen);

  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;

  // Picture lists bound to this display register themselves here so they are
  // converted when the display is set up.
  void Bind(TDXImageList* list);
  void Unbind(TDXImageList* list);

 private:
  struct Window;

  bool CreatePresenter();
  void ShowWindow();

  Mode mode_;
  Clock& clock_;
  bool initialized_ = false;
  bool fullScreen_ = true;
  Surface565 surface_;
  std::unique_ptr<internal::TextCache> texts_;
  std::unique_ptr<Window> window_;
  // Declared after the window: goes first, with its thread.
  std::unique_ptr<internal::PresentPacer> pacer_;
  std::unique_ptr<Presenter> headlessPresenter_;
  std::int64_t headlessRefreshMicros_ = 0;
  const char* presenterName_ = "none";
  std::vector<TDXImageList*> lists_;
};

}  // namespace trassa::game
