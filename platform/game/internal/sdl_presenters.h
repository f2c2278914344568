// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presenters through SDL, on the tick loop's thread (SDL's window surface and
// renderer belong to the thread that pumps the window's events).
#include <memory>

#include "platform/game/presenter.h"

struct SDL_Window;

namespace trassa::game::internal {

// The window surface: our own conversion and scaling into SDL's
// framebuffer of the window (shared memory on X11), then one update.
// nullptr when the window has no surface.
std::unique_ptr<Presenter> CreateSurfacePresenter(SDL_Window* window);

// SDL's dummy driver, whose window nobody sees: a presenter that converts
// nothing, since SDL's framebuffer of that window is read only when
// SDL_VIDEO_DUMMY_SAVE_FRAMES has it save every update as a picture (then,
// and under every other driver, nullptr: the window surface is used).
std::unique_ptr<Presenter> CreateUnseenPresenter();

// SDL's accelerated renderer (the window was created for OpenGL): the frame
// converted into an XRGB8888 streaming texture, the format the GL renderer
// takes without a conversion of its own, and drawn letterboxed; vsync off,
// since a present that waited for the retrace would hold the ticks up.
class RendererPresenter : public Presenter {
 public:
  // nullptr when no accelerated renderer can be made or, unless
  // `evenInSoftware` (the player asked for it), it renders in software
  // (Mesa's llvmpipe, softpipe, swrast): the window surface is cheaper then.
  static std::unique_ptr<RendererPresenter> Create(SDL_Window* window, bool evenInSoftware);
  // After the driver lost the renderer's texture or the renderer itself.
  virtual void Reset() = 0;
};

}  // namespace trassa::game::internal
