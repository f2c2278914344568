// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal to the toolkit: the SDL window behind a form.
#include <SDL.h>

#include "platform/ui/form.h"

namespace trassa::ui {

struct Form::Window {
  SDL_Window* window = nullptr;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* hand = nullptr;
  Form* form = nullptr;
  bool usesCompositorDrag = false;  // Wayland: the strip is dragged by the compositor

  ~Window();
};

}  // namespace trassa::ui
