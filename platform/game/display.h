// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's display: a 640 x 480 RGB565 back surface that frames are
// composed into, shown full screen (or, after Alt+Enter, in a window)
// letterboxed with whole-pixel scaling.  A tick finishes a frame (Flip) without
// drawing it; the frame is composed (OnCompose) only when the display takes
// it for the screen or something reads or draws on the back surface, so of a
// thousand ticks a second only the frames that are shown are drawn.  The
// newest frame is shown at most once per display refresh, by a presenter
// chosen for the machine: on a GPU SDL's GL renderer, otherwise (Mesa's
// software renderer, no GL at all) our own conversion into the window: on
// X11 from a thread of its own (the X server scaling the frame where it
// can), on Wayland into buffers of our own, elsewhere into SDL's window
// surface.  A headless display (tests) composes frames exactly the same way
// and shows them only to a presenter a test gives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
struct WindowRect;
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
  // The window's title for the desktop, UTF-8; before OpenWindow.
  void SetWindowTitle(std::string utf8) { title_ = std::move(utf8); }
  const std::string& WindowTitle() const { return title_; }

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

  // The back surface, holding the last finished frame: a frame still to be
  // composed is composed first (as by every accessor below).
  Surface565& Surface();
  std::uint16_t Pixel(int x, int y) { return Surface().Pixel(x, y); }
  // Fills the whole back surface with a raw RGB565 value (Fill(0) is black).
  void Fill(std::uint16_t value) { Surface().Fill(value); }

  // A fresh canvas on the back surface with the default font, pen and brush.
  TCanvas Canvas();

  // Draws the finished frame into the back surface, from what the tick
  // noted; it runs at most once a frame, on the thread of the ticks, and may
  // use the accessors above (they do not compose again while it runs).
  std::function<void()> OnCompose;
  // Composes every frame at its Flip, as if every frame were shown (a
  // comparison for tests and benchmarks; off in the game).
  bool ComposeEveryFrame = false;
  // Frames composed so far.
  long long ComposedCount() const { return composed_; }

  // The frame is finished: it is composed and shown now or, when a frame was
  // shown less than a display refresh ago or the presenter is still busy, at
  // the next chance unless a newer frame replaces it (and is then never
  // composed).  Never waits for the screen.  Headless without a presenter:
  // nothing to show, and the frame is composed only when it is read.
  void Flip();
  // While held, finished frames wait and nothing is handed to the
  // presenter (the loop holds them over ticks it runs back to back, so the
  // last of them is shown).
  void HoldPresents(bool hold) { holdPresents_ = hold; }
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
  // Which presenter shows the frames ("x11-render" (the X server scales),
  // "x11", "wayland-shm", "window-surface", "gl-renderer", "unseen" (SDL's
  // dummy driver: nothing converted), "headless", "none" before set-up).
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
  // Composes the finished frame unless it is composed already.
  void ComposeIfDue();
  // Hands the frame to the pacer when it can take it, composed first.
  void ServicePacer();
  // The window mode's window with its frame inside the desktop's usable
  // area, once the window manager has framed it.
  void FitFramedWindow();
  void PlaceWindow(const internal::WindowRect& client);

  Mode mode_;
  Clock& clock_;
  std::string title_;
  bool initialized_ = false;
  bool fullScreen_ = true;
  bool composeDue_ = false;
  bool composing_ = false;
  bool holdPresents_ = false;
  long long composed_ = 0;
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
