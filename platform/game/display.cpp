// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/game/image_list.h"
#include "platform/game/internal/present_pacer.h"
#include "platform/game/internal/sdl_presenters.h"
#include "platform/game/internal/text_cache.h"
#include "platform/game/internal/wayland_window.h"
#include "platform/game/internal/window_fit.h"
#include "platform/game/internal/x11_window.h"
#include "platform/system/app_identity.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"
#include "platform/system/video_driver.h"

namespace trassa::game {

namespace {

constexpr std::int64_t kDefaultRefreshMicros = 1'000'000 / 60;
// A level that composes no frame (its set-up failed) still shows its window
// after this long, so Esc can reach it.
constexpr std::int64_t kShowWithoutFrameMicros = 250'000;
// The window of the windowed mode: this many times 640 x 480 where it fits.
constexpr int kWindowScale = 2;
// How long a window manager is given to tell the frame of a window it has
// not shown yet, and to frame the window mode's window once it shows.
constexpr int kFrameWaitMs = 100;
constexpr std::int64_t kFitWaitMicros = 3'000'000;

std::string ModeError() {
  char text[96];
  std::snprintf(text, sizeof text, "Display mode cannot be changed (%dx%d %dbit)", kScreenWidth,
                kScreenHeight, kScreenBitCount);
  return text;
}

bool HintIs(const char* name, std::initializer_list<const char*> values) {
  const char* hint = SDL_GetHint(name);
  if (hint == nullptr) return false;
  for (const char* value : values)
    if (SDL_strcasecmp(hint, value) == 0) return true;
  return false;
}

// The player's own choice through SDL's hint: SDL_FRAMEBUFFER_ACCELERATION=1
// asks for the GL renderer whatever renders it, =0 (or SDL_RENDER_DRIVER=
// software) for the window surface.
bool GpuForced() {
  return SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr &&
         !HintIs(SDL_HINT_FRAMEBUFFER_ACCELERATION, {"0", "false"}) && !HintIs(SDL_HINT_RENDER_DRIVER, {"software"});
}

// Whether the frames should go through the GPU.  SDL's hints decide where
// they are given; otherwise an X server without direct rendering (a virtual
// machine, a remote or virtual display), a Wayland session on a machine
// without a render node, and Mesa told to render in software mean no GPU,
// and drivers without GL mean none either.  On other drivers the renderer is
// tried and checked once it exists.
bool WantGpu(const char* driver) {
  if (HintIs(SDL_HINT_RENDER_DRIVER, {"software"})) return false;
  if (HintIs(SDL_HINT_FRAMEBUFFER_ACCELERATION, {"0", "false"})) return false;
  if (GpuForced()) return true;
  if (driver == nullptr) return false;
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  const bool softwareAsked = software != nullptr && *software != 0 && std::strcmp(software, "0") != 0;
  if (std::strcmp(driver, "x11") == 0) return !softwareAsked && internal::X11ServerHasGpu();
  if (std::strcmp(driver, "wayland") == 0) return !softwareAsked && internal::RenderNodeExists();
  return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

internal::WindowRect DesktopRect(int displayIndex) {
  SDL_Rect bounds{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayBounds(displayIndex, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
    bounds = {0, 0, kScreenWidth, kScreenHeight};
  return {bounds.x, bounds.y, bounds.w, bounds.h};
}

internal::WindowRect UsableRect(int displayIndex) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return DesktopRect(displayIndex);
  return {usable.x, usable.y, usable.w, usable.h};
}

// 1280 x 960, or the largest whole multiple of 640 x 480 whose window with
// its frame fits the desktop's usable area (at least 640 x 480), centred in
// it: the client area.
internal::WindowRect WindowedRect(int displayIndex, const internal::FrameExtents& frame) {
  return internal::FramedWindowRect(UsableRect(displayIndex), frame, kWindowScale);
}

// A window manager places a window by its frame's top-left corner.
internal::WindowRect FrameOrigin(const internal::WindowRect& client, const internal::FrameExtents& frame) {
  return {client.x - frame.left, client.y - frame.top, client.width, client.height};
}

}  // namespace

struct TDXDraw::Window {
  SDL_Window* window = nullptr;
  bool videoStarted = false;
  bool x11 = false;
  bool gpu = false;
  bool shown = false;
  std::int64_t initializedMicros = 0;
  internal::RendererPresenter* renderer = nullptr;  // owned by the pacer
  // The frame a window manager puts around the window mode's window, once
  // known; until fitUntilMicros (-1: not waiting) the window is fitted to
  // the usable area as soon as its frame shows.
  internal::FrameExtents frame;
  std::int64_t fitUntilMicros = -1;

  ~Window() {
    if (window != nullptr) sys::SetErrorBoxWindow(nullptr);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  int DisplayIndex() const { return std::max(0, window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0); }
  // Handed to the program's settings writer: the tick loop never waits for
  // the disk.
  static void SaveWindowMode(bool fullScreen) {
    sys::ChangeSettings([fullScreen](sys::Settings& settings) {
      settings.windowMode = fullScreen ? sys::WindowMode::kFullScreen : sys::WindowMode::kWindow;
    });
  }
};

TDXDraw::TDXDraw(Mode mode, Clock& clock)
    : mode_(mode), clock_(clock), texts_(std::make_unique<internal::TextCache>()) {}

// A bound picture list must not outlive its display (the form declares the
// display first, so it goes last).
TDXDraw::~TDXDraw() { pacer_.reset(); }

bool TDXDraw::OpenWindow() {
  if (mode_ == Mode::kHeadless) return true;
  if (window_ != nullptr && window_->window != nullptr) return true;
  auto window = std::make_unique<Window>();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    sys::UseAppIdForWindows();
    // No display reached: SDL's fallback would run the race in a window
    // nobody sees.
    if (!sys::StartVideo().started) {
      sys::ShowErrorBox(ModeError());
      return false;
    }
    window->videoStarted = true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  window->gpu = WantGpu(driver);
  fullScreen_ = sys::LoadSettings().windowMode == sys::WindowMode::kFullScreen;

  // Full screen: already the desktop's size and place, so the window covers
  // the screen also where no window manager carries out the request.  On X11
  // the request is a property set before the window is mapped, which SDL's
  // own full-screen switch would follow with up to 100 ms of waiting.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (window->gpu) flags |= SDL_WINDOW_OPENGL;
  const internal::WindowRect rect = fullScreen_ ? DesktopRect(0) : WindowedRect(0, {});
  if (fullScreen_) flags |= SDL_WINDOW_BORDERLESS | (x11 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window->window = SDL_CreateWindow(title_.c_str(), rect.x, rect.y, rect.width, rect.height, flags);
  if (window->window == nullptr) {
    sys::ShowErrorBox(ModeError());
    return false;
  }
  sys::SetWindowTitle(window->window, title_);
  window->x11 = internal::IsX11Window(window->window);
  if (window->x11) internal::X11SetInitialFullScreen(window->window, fullScreen_);
  if (!fullScreen_) {
    // The window with its frame must fit the desktop: asked of the window
    // manager before the window is shown, or else fitted once it shows.
    if (window->x11 && internal::X11FrameBeforeMapping(window->window, kFrameWaitMs, window->frame)) {
      internal::X11SwitchWindowMode(window->window, false, FrameOrigin(WindowedRect(0, window->frame), window->frame));
    } else {
      window->fitUntilMicros = clock_.NowMicros() + kFitWaitMicros;
    }
  }
  // Error boxes belong to the level window, so they show over the full screen.
  sys::SetErrorBoxWindow(window->window);
  window_ = std::move(window);
  return true;
}

bool TDXDraw::CreatePresenter() {
  Window& w = *window_;
  SDL_DisplayMode mode{};
  std::int64_t refresh = kDefaultRefreshMicros;
  if (SDL_GetDesktopDisplayMode(w.DisplayIndex(), &mode) == 0 && mode.refresh_rate > 0)
    refresh = 1'000'000 / mode.refresh_rate;
  std::unique_ptr<Presenter> presenter;
  if (w.gpu) {
    if (auto renderer = internal::RendererPresenter::Create(w.window, GpuForced())) {
      w.renderer = renderer.get();
      presenter = std::move(renderer);
      presenterName_ = "gl-renderer";
    }
  }
  if (presenter == nullptr && w.x11) {
    // Large enough for the picture in the desktop-sized window and in the
    // window as it is now.
    const internal::WindowRect desktop = DesktopRect(w.DisplayIndex());
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    bool serverScales = false;
    presenter = internal::CreateX11Presenter(w.window, std::max(desktop.width, width), std::max(desktop.height, height),
                                             internal::X11Scaling::kByServerWhereItCan, &serverScales);
    if (presenter != nullptr) presenterName_ = serverScales ? "x11-render" : "x11";
  }
  if (presenter == nullptr && internal::IsWaylandWindow(w.window)) {
    presenter = internal::CreateWaylandPresenter(w.window);
    if (presenter != nullptr) presenterName_ = "wayland-shm";
  }
  if (presenter == nullptr) {
    presenter = internal::CreateUnseenPresenter();
    if (presenter != nullptr) presenterName_ = "unseen";
  }
  if (presenter == nullptr) {
    presenter = internal::CreateSurfacePresenter(w.window);
    if (presenter != nullptr) presenterName_ = "window-surface";
  }
  if (presenter == nullptr) return false;
  pacer_ = std::make_unique<internal::PresentPacer>(clock_, std::move(presenter), refresh);
  return true;
}

void TDXDraw::UsePresenter(std::unique_ptr<Presenter> presenter, std::int64_t refreshMicros) {
  headlessPresenter_ = std::move(presenter);
  headlessRefreshMicros_ = refreshMicros;
}

bool TDXDraw::Initialize() {
  if (initialized_) return true;
  if (mode_ == Mode::kWindow) {
    if (!OpenWindow()) return false;
    if (!CreatePresenter()) {
      // The window stays, empty, so typed keys (Esc) still reach the level.
      ShowWindow();
      sys::ShowErrorBox(ModeError());
      return false;
    }
  } else if (headlessPresenter_ != nullptr) {
    pacer_ = std::make_unique<internal::PresentPacer>(clock_, std::move(headlessPresenter_), headlessRefreshMicros_);
    presenterName_ = "headless";
  }
  surface_ = Surface565(kScreenWidth, kScreenHeight);
  for (TDXImageList* list : lists_) list->Convert();
  initialized_ = true;
  if (window_ != nullptr) window_->initializedMicros = clock_.NowMicros();
  if (OnInitialize) OnInitialize();
  return true;
}

void TDXDraw::Finalize() {
  if (initialized_) {
    if (OnFinalize) OnFinalize();
    initialized_ = false;
  }
  pacer_.reset();
  if (window_ != nullptr) window_.reset();
}

bool TDXDraw::CanDraw() const {
  if (!initialized_ || surface_.Empty()) return false;
  if (mode_ == Mode::kWindow) return window_ != nullptr && pacer_ != nullptr;
  return true;
}

void TDXDraw::ShowWindow() {
  if (window_ == nullptr || window_->shown) return;
  window_->shown = true;
  SDL_ShowWindow(window_->window);
  SDL_RaiseWindow(window_->window);
}

void TDXDraw::ComposeIfDue() {
  if (!composeDue_ || composing_) return;
  composeDue_ = false;
  composing_ = true;
  struct Done {
    bool& composing;
    ~Done() { composing = false; }
  } done{composing_};
  ++composed_;
  if (OnCompose) OnCompose();
}

void TDXDraw::ServicePacer() {
  if (pacer_ == nullptr || holdPresents_ || !pacer_->ReadyToTake()) return;
  ComposeIfDue();
  pacer_->Take(surface_.Pixels());
}

Surface565& TDXDraw::Surface() {
  ComposeIfDue();
  return surface_;
}

void TDXDraw::Flip() {
  composeDue_ = true;
  if (ComposeEveryFrame) ComposeIfDue();
  if (pacer_ == nullptr) return;
  ShowWindow();
  pacer_->FrameFinished();
  ServicePacer();
}

void TDXDraw::FitFramedWindow() {
  Window& w = *window_;
  if (clock_.NowMicros() > w.fitUntilMicros) {
    w.fitUntilMicros = -1;
    return;
  }
  internal::FrameExtents frame;
  if (SDL_GetWindowBordersSize(w.window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
      frame == internal::FrameExtents{})
    return;  // not framed yet
  w.frame = frame;
  w.fitUntilMicros = -1;
  const int index = w.DisplayIndex();
  internal::WindowRect now;
  SDL_GetWindowPosition(w.window, &now.x, &now.y);
  SDL_GetWindowSize(w.window, &now.width, &now.height);
  if (internal::FitsWithFrame(now, frame, UsableRect(index))) return;
  PlaceWindow(WindowedRect(index, frame));
}

void TDXDraw::PlaceWindow(const internal::WindowRect& client) {
  SDL_Window* window = window_->window;
  if (window_->x11) {
    internal::X11SwitchWindowMode(window, false, FrameOrigin(client, window_->frame));
  } else {
    SDL_SetWindowSize(window, client.width, client.height);
    SDL_SetWindowPosition(window, client.x, client.y);
  }
}

void TDXDraw::PresentPending() {
  if (window_ != nullptr && window_->fitUntilMicros >= 0) FitFramedWindow();
  if (window_ != nullptr && !window_->shown && initialized_ &&
      clock_.NowMicros() - window_->initializedMicros >= kShowWithoutFrameMicros)
    ShowWindow();
  ServicePacer();
}

std::int64_t TDXDraw::MicrosUntilPresent() { return pacer_ != nullptr ? pacer_->MicrosUntilDue() : -1; }

void TDXDraw::Repaint() {
  if (pacer_ != nullptr) pacer_->Repaint();
}

void TDXDraw::Restore() {
  if (mode_ != Mode::kWindow || !initialized_ || window_ == nullptr) return;
  if (window_->renderer != nullptr) window_->renderer->Reset();
  Repaint();
}

long long TDXDraw::PresentCount() const { return pacer_ != nullptr ? pacer_->Presented() : 0; }
long long TDXDraw::FramesHandedOver() const { return pacer_ != nullptr ? pacer_->Handed() : 0; }

void TDXDraw::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  Repaint();
  if (window_ == nullptr || window_->window == nullptr) return;
  window_->SaveWindowMode(fullScreen);
  SDL_Window* window = window_->window;
  const int index = window_->DisplayIndex();
  // A frame learned before fits the window at once; else it is fitted once
  // its frame shows.
  const internal::WindowRect rect = fullScreen ? DesktopRect(index) : WindowedRect(index, window_->frame);
  window_->fitUntilMicros = fullScreen ? -1 : clock_.NowMicros() + kFitWaitMicros;
  if (window_->x11) {
    internal::X11SwitchWindowMode(window, fullScreen, fullScreen ? rect : FrameOrigin(rect, window_->frame));
  } else if (fullScreen) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    PlaceWindow(rect);
  }
}

TCanvas TDXDraw::Canvas() { return TCanvas(Surface(), *texts_); }

void TDXDraw::Bind(TDXImageList* list) {
  if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) lists_.push_back(list);
}

void TDXDraw::Unbind(TDXImageList* list) { std::erase(lists_, list); }

}  // namespace trassa::game
