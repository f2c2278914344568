// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller made up with SDL's virtual joystick support, which SDL
// gives its standard controller layout: raw button and axis numbers are
// SDL's controller numbers (SDL_CONTROLLER_BUTTON_*, SDL_CONTROLLER_AXIS_*).
// Free of the test framework, so that a program preloaded into the game can
// plug one in too (tests/e2e/pad_preload.cpp).
#pragma once

namespace trassa::testing {

// Plugs a virtual controller in (the joystick subsystem must be running)
// and returns its device index, or -1 with SDL_GetError() saying why.
int AttachVirtualController();

}  // namespace trassa::testing
