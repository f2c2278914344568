// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level window on Wayland without a GPU: a presenter of our own that
// puts the scaled frame into shared-memory buffers and attaches them to the
// window's surface (SDL's own window surface would go through a GL renderer,
// which is Mesa's software one there).  Every function does nothing (or
// returns nothing) when the window is not a Wayland window or the game was
// built without Wayland.
#include <memory>

#include "platform/game/presenter.h"

struct SDL_Window;

namespace trassa::game::internal {

bool IsWaylandWindow(SDL_Window* window);

// Whether the machine has a GPU to render on (a DRM render node), the
// question a Wayland client cannot ask its compositor.
bool RenderNodeExists();

// The presenter of a Wayland window, on the loop's thread (SDL reads the
// window's size there); nullptr when the window cannot be presented to so.
std::unique_ptr<Presenter> CreateWaylandPresenter(SDL_Window* window);

}  // namespace trassa::game::internal
