// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/virtual_controller.h"

#include <SDL.h>

namespace trassa::testing {

// Describes a controller with all of SDL's standard axes and buttons and attaches it; zeroing the
// description first leaves the fields not set here empty.
int AttachVirtualController() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test controller";
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace trassa::testing
