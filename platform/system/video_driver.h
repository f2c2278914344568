// SPDX-License-Identifier: GPL-3.0-or-later
// Which of SDL's video drivers the program ended up on.
#pragma once

namespace trassa::sys {

// After SDL's video has started: true when it runs on a driver that puts
// nothing on a screen ("dummy", "offscreen") although SDL_VIDEODRIVER did
// not ask for it.  SDL falls back to those when no display can be reached
// (no DISPLAY, an X server that refuses the connection), and a window there
// would run with nobody able to see it.
bool VideoShowsNothingUnasked();

}  // namespace trassa::sys
