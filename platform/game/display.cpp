#include "platform/game/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/game/image_list.h"
#include "platform/system/app_identity.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/game/internal/text_cache.h"

namespace trassa::game {

struct TDXDraw::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool videoStarted = false;

  void DestroyRenderer() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
  }
  ~Window() {
    if (window != nullptr) sys::SetErrorBoxWindow(nullptr);
    DestroyRenderer();
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool CreateTexture() {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    return texture != nullptr;
  }
  bool CreateRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return false;
    // The logical size keeps 640 x 480 in proportion, with black bars.
    if (SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight) != 0) return false;
    return CreateTexture();
  }
};

namespace {
std::string ModeError() {
  char text[96];
  std::snprintf(text, sizeof text, "Display mode cannot be changed (%dx%d %dbit)", kScreenWidth,
                kScreenHeight, kScreenBitCount);
  return text;
}
}  // namespace

TDXDraw::TDXDraw(Mode mode) : mode_(mode), texts_(std::make_unique<internal::TextCache>()) {}

// A bound picture list must not outlive its display (the form declares the
// display first, so it goes last).
TDXDraw::~TDXDraw() = default;

bool TDXDraw::OpenWindow() {
  if (mode_ == Mode::kHeadless) return true;
  if (window_ != nullptr && window_->window != nullptr) return true;
  auto window = std::make_unique<Window>();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    sys::UseAppIdForWindows();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      sys::ShowErrorBox(ModeError());
      return false;
    }
    window->videoStarted = true;
  }
  // Already the desktop's size and place, so the window covers the screen
  // even where no window manager carries out the full-screen request.
  SDL_DisplayMode desktop{};
  int width = kScreenWidth;
  int height = kScreenHeight;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    width = desktop.w;
    height = desktop.h;
  }
  window->window = SDL_CreateWindow("Form1", 0, 0, width, height,
                                    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (window->window == nullptr) {
    sys::ShowErrorBox(ModeError());
    return false;
  }
  // Error boxes belong to the level window, so they show over the full screen.
  sys::SetErrorBoxWindow(window->window);
  window_ = std::move(window);
  return true;
}

bool TDXDraw::Initialize() {
  if (initialized_) return true;
  if (mode_ == Mode::kWindow) {
    if (!OpenWindow()) return false;
    SDL_ShowWindow(window_->window);
    SDL_RaiseWindow(window_->window);
    if (!window_->CreateRenderer()) {
      window_->DestroyRenderer();
      sys::ShowErrorBox(ModeError());
      return false;
    }
  }
  surface_ = Surface565(kScreenWidth, kScreenHeight);
  for (TDXImageList* list : lists_) list->Convert();
  initialized_ = true;
  if (mode_ == Mode::kWindow) Flip();
  if (OnInitialize) OnInitialize();
  return true;
}

void TDXDraw::Finalize() {
  if (initialized_) {
    if (OnFinalize) OnFinalize();
    initialized_ = false;
  }
  if (window_ != nullptr) window_.reset();
}

bool TDXDraw::CanDraw() const {
  if (!initialized_ || surface_.Empty()) return false;
  if (mode_ == Mode::kWindow) return window_ != nullptr && window_->texture != nullptr;
  return true;
}

void TDXDraw::Restore() {
  if (mode_ != Mode::kWindow || !initialized_ || window_ == nullptr) return;
  window_->DestroyRenderer();
  if (window_->CreateRenderer()) Flip();
}

TCanvas TDXDraw::Canvas() { return TCanvas(surface_, *texts_); }

void TDXDraw::Flip() {
  if (mode_ != Mode::kWindow || window_ == nullptr || window_->renderer == nullptr) return;
  Window& w = *window_;
  auto present = [&] {
    if (w.texture == nullptr) return false;
    if (SDL_UpdateTexture(w.texture, nullptr, surface_.Pixels().data(), kScreenWidth * 2) != 0) return false;
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    if (SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(w.renderer);
    return true;
  };
  if (present()) return;
  // The renderer lost its texture or itself (a driver reset): made anew and
  // shown on this frame; if that fails the display is not ready until it works.
  w.DestroyRenderer();
  if (w.CreateRenderer()) present();
}

void TDXDraw::Bind(TDXImageList* list) {
  if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) lists_.push_back(list);
}

void TDXDraw::Unbind(TDXImageList* list) { std::erase(lists_, list); }

}  // namespace trassa::game
