// SPDX-License-Identifier: GPL-3.0-or-later
// Starting SDL's video on a display somebody can see.
#pragma once

#include <string>

namespace trassa::sys {

// After SDL's video has started: true when it runs on a driver that puts
// nothing on a screen ("dummy", "offscreen") although SDL_VIDEODRIVER did
// not ask for it.  SDL falls back to those when no display can be reached
// (no DISPLAY, an X server that refuses the connection), and a window there
// would run with nobody able to see it.
bool VideoShowsNothingUnasked();

struct VideoStart {
  bool started = false;
  // Why not: SDL's own error text, or empty when SDL came up only on a
  // driver that shows nothing.
  std::string error;
};

// Starts SDL's video (SDL_InitSubSystem) on a driver that shows something,
// or on the one SDL_VIDEODRIVER asks for.  While a display is named
// (DISPLAY or WAYLAND_DISPLAY) but not reached, the start is tried again
// after a short wait, each wait twice the last, for about five seconds: an
// X server resets when its last client leaves, as when one program of the
// race hands over to the next, and drops every connection that arrives
// while it does, for longer the busier the machine is.  Without a named
// display the first failure is the answer.  On failure the video is
// stopped again.
VideoStart StartVideo();

}  // namespace trassa::sys
