// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The place and size of the window mode's window: the largest whole multiple
// of 640 x 480 (at most `maxScale` times) whose window, with the frame a
// window manager puts around it, fits the desktop's usable area, centred in
// it; 640 x 480 where not even that fits, from the area's top-left.
#include "platform/game/internal/x11_window.h"

namespace trassa::game::internal {

// The client area (x, y its top-left on the screen).
WindowRect FramedWindowRect(const WindowRect& usable, const FrameExtents& frame, int maxScale);

// Whether the window at `client` with `frame` lies wholly inside `usable`.
bool FitsWithFrame(const WindowRect& client, const FrameExtents& frame, const WindowRect& usable);

}  // namespace trassa::game::internal
